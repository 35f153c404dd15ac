#include "domain/scene/session/entity_access/strategy.h"

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/session_control.h"
#include "scenecore/entity/tool_processor.h"
#include "scenecore/support/scene_fixture.h"
#include "support/log_capture.h"

namespace {

using namespace domain::scene::session::entity_access;
using domain::scene::Scene;
using domain::scene::entity3d::Processor;
using entity_test::Entity3d_id;
using entity_test::ifc::Executable;

struct Messages : common::IMessageHandler {
    std::vector<std::string> texts;
    void process(const std::string& text, Level, const std::string&, bool) override { texts.push_back(text); }
};

// An operation that moves object by offset along x over frames.
Operation moveBy(const Scene& scene, const Entity3d_id& object, float offset, std::vector<unsigned long> frames) {
    Operation op;
    op.forFrames(std::move(frames)).updateFor(scene.getModelProcessor()).withExecution(ExecutionPolicy::Parallel);
    op.withUpdate([object, offset](UpdateContext& context) {
        auto editor = context.entityEditor();
        auto p = std::get<Eigen::Vector3f>(editor.getValue(object, EntityDataType::Position));
        editor.setData(object, EntityDataType::Position, Eigen::Vector3f(p + Eigen::Vector3f(offset, 0, 0)));
    });
    return op;
}

float xAt(const Scene& scene, const Entity3d_id& object, unsigned long frame) {
    const auto* t = scene.getModelProcessor().findInterface<entity_test::ifc::Transform>();
    return t->get<entity_test::ifc::Transform::position>()(object, frame).x();
}

struct StrategyTest : ::testing::Test {
    Scene scene;
    std::vector<scene_test::ObjectId> objects = scene_test::buildScene(scene, 3, 4);
    Entity3d_id object = objects[1];
};

TEST_F(StrategyTest, UpdatesStartFromTheActivationAndCommitIsOneUndoStep) {
    auto& commands = scene.getCommandManager();
    const auto before = commands.getExecutedCommands().size();
    Strategy strategy(scene, "Manipulator");
    strategy.activate();
    strategy.update(moveBy(scene, object, 5, {1, 2}));
    EXPECT_EQ(xAt(scene, object, 1), 5.0f);
    strategy.update(moveBy(scene, object, 8, {1, 2}));
    EXPECT_EQ(xAt(scene, object, 1), 8.0f);
    strategy.update(moveBy(scene, object, 3, {2, 3}));
    struct Frame {
        unsigned long frame;
        float x;
    };
    for (const Frame& f : {Frame{0, 0}, Frame{1, 0}, Frame{2, 3}, Frame{3, 3}})
        EXPECT_EQ(xAt(scene, object, f.frame), f.x);
    EXPECT_EQ(commands.getExecutedCommands().size(), before);
    vk_test::LogCapture log;
    strategy.commit(moveBy(scene, object, 2, {0, 3}));
    EXPECT_FALSE(strategy.isActive());
    for (const Frame& f : {Frame{0, 2}, Frame{1, 0}, Frame{2, 0}, Frame{3, 2}})
        EXPECT_EQ(xAt(scene, object, f.frame), f.x);
    ASSERT_EQ(commands.getExecutedCommands().size(), before + 1);
    EXPECT_EQ(commands.getExecutedCommands().front()->name, "Manipulator");
    bool logged = false;
    for (const auto& r : log.records) logged |= r.text == "Committers: Model";
    EXPECT_TRUE(logged);
    commands.undo();
    for (unsigned long f = 0; f < 4; ++f) EXPECT_EQ(xAt(scene, object, f), 0.0f);
    EXPECT_EQ(xAt(scene, objects[0], 0), 0.0f);
}

TEST_F(StrategyTest, RollbackAndDestructionLeaveNoTraceAndNoOpenSession) {
    auto& commands = scene.getCommandManager();
    const auto before = commands.getExecutedCommands().size();
    {
        Strategy strategy(scene);
        strategy.activate();
        strategy.update(moveBy(scene, object, 5, {0, 1, 2, 3}));
        strategy.rollback();
    }
    {
        Strategy strategy(scene);
        strategy.activate();
        strategy.update(moveBy(scene, object, 5, {0, 1}));
        // Destroyed while active: rolled back, the session closed.
    }
    EXPECT_FALSE(scene.isInSession());
    for (unsigned long f = 0; f < 4; ++f) EXPECT_EQ(xAt(scene, object, f), 0.0f);
    EXPECT_EQ(commands.getExecutedCommands().size(), before);
    EXPECT_TRUE(scene.inSession("later", [](scene_test::Session&) {}));
}

TEST_F(StrategyTest, DiscardRestoresTheFramesOfTheUpdatesAndDropsStaleOnes) {
    Strategy strategy(scene);
    strategy.activate();
    strategy.update(moveBy(scene, object, 5, {0, 3}));
    strategy.updateWithSession([&](domain::scene::session::Session&) { strategy.discard(); });
    for (unsigned long f = 0; f < 4; ++f) EXPECT_EQ(xAt(scene, object, f), 0.0f);
    // A new animated data makes the saved frames stale: they are dropped, not restored.
    strategy.update(moveBy(scene, object, 5, {1}));
    strategy.updateWithSession([&](domain::scene::session::Session& s) {
        scene_test::addObject(s, "late");
        strategy.discard();
    });
    EXPECT_EQ(xAt(scene, object, 1), 5.0f);
    strategy.rollback();
    EXPECT_EQ(xAt(scene, object, 1), 0.0f);
    EXPECT_EQ(scene.getTopology().objects().size(), 3u);
}

TEST_F(StrategyTest, ActivityChecksNameTheStrategy) {
    Strategy strategy(scene, "Drag");
    const auto messageOf = [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const common::ZvkException& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(messageOf([&] { strategy.update(Operation{}); }), "Strategy::update: strategy is not activated 'Drag'");
    EXPECT_EQ(messageOf([&] { strategy.commit(Operation{}); }), "Strategy::commit: strategy is not activated 'Drag'");
    EXPECT_EQ(messageOf([&] { strategy.rollback(); }), "Strategy::rollback: strategy is not activated 'Drag'");
    strategy.activate();
    EXPECT_EQ(messageOf([&] { strategy.activate(); }), "Strategy::activate: session exists 'Drag'");
    Messages log;
    scene.setEventLog(&log);
    strategy.update(std::vector<Operation>{});
    EXPECT_TRUE(strategy.isActive());
    ASSERT_FALSE(log.texts.empty());
    EXPECT_NE(log.texts.back().find("Strategy::update: operations are empty 'Drag'"), std::string::npos);
    strategy.rollback();
}

TEST_F(StrategyTest, ExecutionPassesStaticsAndDistinctFrames) {
    Processor statics;
    auto& e = statics.registerInterface<Executable>();
    e.get<Executable::isStatic>() = [] { return true; };
    std::mutex mutex;
    std::vector<unsigned long> staticFrames;
    std::vector<std::pair<unsigned long, float>> modelCalls;
    std::atomic<int> beforeCalls = 0, onChangeCalls = 0;
    Operation op;
    op.forFrames(std::vector<unsigned long>{2, 1, 2, 1})
        .updateFor({&statics, &scene.getModelProcessor()})
        .withCycles(5)
        .withExecution(ExecutionPolicy::Parallel);
    op.withUpdate([&](UpdateContext& c) {
        std::lock_guard lock(mutex);
        if (&c.getProcessor() == &statics) {
            staticFrames.push_back(c.frameIndex());
            EXPECT_EQ(c.frameStorage, nullptr);
        } else {
            modelCalls.emplace_back(c.frameIndex(), c.strength);
        }
    });
    op.withActionBeforeChange([&](const Scene&, domain::scene::session::Session&, unsigned long) { ++beforeCalls; });
    op.withActionOnChange([&](const Scene&, domain::scene::session::Session&, unsigned long, const EntitySet& ids) {
        ++onChangeCalls;
        EXPECT_TRUE(ids.count(object));
    });
    scene.inSession("execute", [&](scene_test::Session& s) {
        ExecutionContext context(scene, s);
        context.addPresetEntities({object});
        EXPECT_TRUE(confirmOperation(op));
        execute(context, op);
        EXPECT_THROW(execute(context, Operation{}), common::ZvkException);
    });
    EXPECT_EQ(staticFrames, std::vector<unsigned long>{noFrame});
    // Two distinct frames, five passes each at strength 0.2.
    ASSERT_EQ(modelCalls.size(), 10u);
    for (const auto& [frame, strength] : modelCalls) EXPECT_FLOAT_EQ(strength, 0.2f);
    EXPECT_EQ(beforeCalls, 2);
    EXPECT_EQ(onChangeCalls, 2);
}

TEST_F(StrategyTest, ContextsRegisterOnceAndFrameFactorShapesIntervals) {
    int attached = 0, detached = 0;
    Processor tool;
    const Processor plain;
    auto& e = tool.registerInterface<Executable>();
    e.get<Executable::attachContext>() = [&](ExecutionContext&) { ++attached; };
    e.get<Executable::detachContext>() = [&](const ExecutionContext&) { ++detached; };
    scene.inSession("contexts", [&](scene_test::Session& s) {
        ExecutionContext context(scene, s);
        EXPECT_TRUE(context.registerProcessor(tool));
        EXPECT_FALSE(context.registerProcessor(tool));
        EXPECT_TRUE(context.registerProcessor(plain));
    });
    EXPECT_EQ(attached, 1);
    EXPECT_EQ(detached, 1);

    scene.state.edit = domain::scene::State::Edit::SelectedFrames;
    scene.state.intervalEditCurve = domain::scene::State::IntervalEditCurve::Linear;
    scene.inSession("grow", [&](scene_test::Session& s) { scene_test::setFrames(s, 30); });
    scene.setCurrentFrame(15);
    EntitySet entities;
    DataIdSet data;
    struct Case {
        unsigned long frame;
        float factor;
    };
    for (const Case& c : {Case{10, 0}, Case{12, 0.4f}, Case{15, 1}, Case{20, 0}}) {
        UpdateContext context(scene, nullptr, tool, nullptr, entities, data, c.frame, {10, 20}, 0.5f);
        EXPECT_FLOAT_EQ(context.frameFactor(), c.factor * 0.5f) << c.frame;
    }
    UpdateContext unbounded(scene, nullptr, tool, nullptr, entities, data, 3, {noFrame, noFrame}, 0.5f);
    EXPECT_FLOAT_EQ(unbounded.frameFactor(), 0.5f);
    scene.state.intervalEditCurve = domain::scene::State::IntervalEditCurve::Step;
    UpdateContext step(scene, nullptr, tool, nullptr, entities, data, 12, {10, 20}, 0.5f);
    EXPECT_FLOAT_EQ(step.frameFactor(), 0.5f);
}

TEST_F(StrategyTest, EditorWritesOnlyAnimatedDataOfItsFrame) {
    scene_test::DataId mass;
    for (const auto& d : scene.getTopology().data().get<domain::index::Sequence>()) {
        if (d.objectId == std::get<scene_test::ObjectId>(object) && d.name == "mass") mass = d.id;
    }
    Processor bare;
    EntitySet entities;
    DataIdSet data;
    auto storage = scene.get_animation()[0];
    Editor editor(scene.getTopology(), scene.getStatics(), scene.getSettings(), scene.get_layers(), nullptr, bare,
                  &storage, entities, data, 0);
    editor.setData(object, mass, 3.0f);  // a static data: nothing
    EXPECT_TRUE(entities.empty() && data.empty());
    EXPECT_TRUE(editor.canModifyValue(object, mass));
    editor.setData(object, EntityDataType::Position, Eigen::Vector3f::Ones().eval());  // no Access: recorded only
    EXPECT_TRUE(entities.count(object));
    Editor noFrameEditor(scene.getTopology(), scene.getStatics(), scene.getSettings(), scene.get_layers(), nullptr,
                         bare, nullptr, entities, data, noFrame);
    EXPECT_THROW(noFrameEditor.getValue(object, mass), common::ZvkException);
}

}  // namespace
