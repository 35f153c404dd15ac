// What an interactive pose edit does to the animation layers of the changed objects.
#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/entity_access/execute.h"
#include "domain/scene/session/entity_access/strategy.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace domain::scene::session::entity_access;
using domain::scene::Scene;
using domain::scene::State;
using Type = domain::GeneralInterpolatorType;
using domain::scene::Entity3d_id;
namespace layers = domain::scene::layers;

struct Messages : common::IMessageHandler {
    std::vector<std::string> texts;
    void process(const std::string& text, Level, const std::string&, bool) override { texts.push_back(text); }
};

float xAt(const Scene& scene, const scene_test::ObjectId& object, unsigned long frame) {
    return std::get<scene_test::kVector3>(scene.get_animation().at(frame))
        .at(scene_test::rankOf(scene, object, "position"))
        .x();
}

// Eleven frames, three objects on one layer with keys at 0 (LINEAR) and 10.
struct PoseEditActionsTest : ::testing::Test {
    PoseEditActionsTest() {
        scene.inSession("layer", [&](scene_test::Session& s) {
            auto& tree = s.takeLayers(true);
            layerId = tree.layers.layerById.begin()->first;
            for (const auto& o : objects) tree.layers.insertObjId(o, layerId);
            auto& sections = tree.layers.at(layerId).sections;
            for (layers::Frame f = 1; f < 10; ++f) sections.erase(f);
            sections.at(0).interval.interpolation = Type::LINEAR;
        });
        scene.getCommandManager().fullClear();
    }
    const layers::Layer& layer() const { return scene.get_layers().layers.at(layerId); }
    // Drags objects[1] by 2 at frame, one update and the commit, with the frame actions.
    void drag(unsigned long frame) {
        Strategy strategy(scene, "Drag");
        strategy.activate();
        auto op = [&](float by) {
            Operation o;
            o.forFrames(std::vector<unsigned long>{frame}).updateFor(scene.getModelProcessor());
            o.withActionBeforeChange(prepareToFixFrameInterpolation).withActionOnChange(fixFrameInterpolation);
            o.withUpdate([this, by](UpdateContext& context) {
                auto editor = context.entityEditor();
                const Entity3d_id id(objects[1]);
                auto p = std::get<Eigen::Vector3f>(editor.getValue(id, EntityDataType::Position));
                editor.setData(id, EntityDataType::Position, Eigen::Vector3f(p + Eigen::Vector3f(by, 0, 0)));
            });
            return o;
        };
        strategy.update(op(1));
        strategy.commit(op(2));
    }

    Scene scene;
    std::vector<scene_test::ObjectId> objects = scene_test::buildScene(scene, 3, 11);
    Guid layerId;
};

TEST_F(PoseEditActionsTest, FrameActionDecidesBetweenKeyFixingAndNothing) {
    struct Case {
        const char* what;
        State::FrameActionOnChange action;
        std::vector<layers::Frame> keys;
        Type atZero;
        // Between keys the interpolation takes the frame back unless the edit keyed or fixed it.
        float moved;
    };
    const Case cases[] = {
        {"auto key", State::FrameActionOnChange::AutoKey, {0, 5, 10}, Type::LINEAR, 2.f},
        {"fixing", State::FrameActionOnChange::Fixing, {0, 10}, Type::FIXED, 2.f},
        {"do nothing", State::FrameActionOnChange::DoNothing, {0, 10}, Type::LINEAR, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.state.frameActionOnChange = c.action;
        const layers::Layer before = layer();
        const float xBefore = xAt(scene, objects[1], 5);
        const auto commands = scene.getCommandManager().getExecutedCommands().size();
        drag(5);
        std::vector<layers::Frame> keys;
        for (const auto& [f, s] : layer().sections) keys.push_back(f);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(layer().sections.at(0).interval.interpolation, c.atZero);
        EXPECT_EQ(xAt(scene, objects[1], 5), xBefore + c.moved);
        ASSERT_EQ(scene.getCommandManager().getExecutedCommands().size(), commands + 1);
        // One undo step restores the layers and the values.
        ASSERT_TRUE(scene.getCommandManager().undo());
        EXPECT_EQ(layer().sections.size(), before.sections.size());
        EXPECT_EQ(layer().sections.at(0).interval.interpolation, Type::LINEAR);
        EXPECT_EQ(xAt(scene, objects[1], 5), xBefore);
    }
}

TEST_F(PoseEditActionsTest, AutoKeyPastTheEndGrowsTheAnimation) {
    scene.state.frameActionOnChange = State::FrameActionOnChange::AutoKey;
    ASSERT_EQ(scene.get_animation().size(), 11u);
    drag(12);
    EXPECT_TRUE(layer().isKey(12));
    ASSERT_GE(scene.get_animation().size(), 13u);
    // The frame did not exist when the drag started, so no snapshot holds it: the commit
    // builds on the update's pose.
    EXPECT_EQ(xAt(scene, objects[1], 12), 3.f);
}

TEST_F(PoseEditActionsTest, SuccessUpdateCheckRefusesStepAndInactiveCycleFrames) {
    Messages log;
    scene.setEventLog(&log);
    ASSERT_TRUE(scene.inSession("select", [&](scene_test::Session& s) {
        s.takeSelector().apply_selection({Entity3d_id(objects[1])}, Entity3d_id());
        auto& edited = s.takeLayers(true).layers.at(layerId);
        edited.sections.at(0).interval.interpolation = Type::STEP;
    }));
    const std::vector<const domain::scene::entity3d::Processor*> model{&scene.getModelProcessor()};
    scene.state.frameActionOnChange = State::FrameActionOnChange::Fixing;
    EXPECT_FALSE(confirmOperation(model, {5}));
    ASSERT_EQ(log.texts, std::vector<std::string>{"You can't change pose in step interpolation"});
    EXPECT_TRUE(confirmOperation(model, {10}));
    EXPECT_TRUE(confirmOperation(model, {4, 5}));
    scene.state.edit = State::Edit::SelectedFrames;
    EXPECT_TRUE(confirmOperation(model, {5}));
    scene.state.edit = State::Edit::CurrentFrame;
    scene.state.frameActionOnChange = State::FrameActionOnChange::AutoKey;
    EXPECT_TRUE(confirmOperation(model, {5}));

    ASSERT_TRUE(scene.inSession("cycle", [&](scene_test::Session& s) {
        auto& edited = s.takeLayers(true).layers.at(layerId);
        edited.sections[2];
        edited.sections[4];
        layers::CyclesEditor(edited).createCycle(2, 4, false);
        layers::CyclesEditor(edited).changeInactiveParts(2, layers::kNoFrame, 8);
    }));
    ASSERT_TRUE(layers::CyclesViewer(layer()).isPosInInactiveCycleZone(6));
    log.texts.clear();
    EXPECT_FALSE(confirmOperation(model, {6}));
    EXPECT_EQ(log.texts, std::vector<std::string>{"You can't change pose in cycle inactive frame"});
    EXPECT_TRUE(confirmOperation(model, {3}));
    scene.setEventLog(nullptr);
}

}  // namespace
