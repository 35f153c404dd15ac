#include "domain/scene/entity3d/processors_storage.h"

#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processor_guard.h"
#include "domain/scene/scene_signals.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace domain::scene;
using namespace domain::scene::entity3d;
using namespace domain::scene::entity3d::interfaces;

// A processor owning exactly the given ids.
Processor owning(std::unordered_set<Entity3d_id> ids) {
    Processor p;
    p.registerInterface<Identity>().get<Identity::contains>() = [ids](const Entity3d_id& id) {
        return ids.count(id) > 0;
    };
    return p;
}

Entity3d_id toolId() {
    return Tool_object_id(Guid::generateGuid());
}

std::string messageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ProcessorsStorage, ANewSceneHoldsTheModelProcessorAlone) {
    Scene scene;
    scene_test::ObjectId object;
    scene.inSession("add", [&](scene_test::Session& s) { object = scene_test::addObject(s, "a"); });
    const auto& storage = scene.getEntity3dProcessors();
    EXPECT_EQ(storage.size(), 1u);
    storage.forEachByPriority([&](const ProcessorsStorage::ProcessorIdentity& r) {
        EXPECT_EQ(r.priority, SelectionPriority{1});
        EXPECT_EQ(r.id, scene.getModelProcessorId());
        return true;
    });
    EXPECT_EQ(findProcessor(Entity3d_id(object), storage), &scene.getModelProcessor());
    const Entity3d_id tool = toolId();
    EXPECT_EQ(findProcessor(tool, storage), nullptr);
    EXPECT_EQ(messageOf([&] { getProcessor(tool, storage); }),
              "processor for object(" + to_string(tool) + ") not found");
    EXPECT_EQ(scene.getModelProcessor().findInterface<Identity>()->get<Identity::processorName>()(), "Model");
}

TEST(ProcessorsStorage, OwnerLookupsFollowPriorityThenOrderOfAddition) {
    const Entity3d_id a = toolId(), b = toolId();
    ProcessorsStorage storage;
    EXPECT_EQ(messageOf([&] { getProcessor(std::unordered_set<Entity3d_id>{}, storage); }),
              "processor for objects group not found");
    const auto late = storage.addProcessor(owning({a}), SelectionPriority{5});
    const auto first = storage.addProcessor(owning({a}), SelectionPriority{2});
    const auto second = storage.addProcessor(owning({a, b}), SelectionPriority{2});
    EXPECT_EQ(findProcessor(a, storage), storage.find(first));
    EXPECT_EQ(findProcessor({a, b}, storage), storage.find(second));
    EXPECT_EQ(findProcessor(std::unordered_set<Entity3d_id>{}, storage), storage.find(first));
    storage.removeProcessor(second);
    EXPECT_EQ(findProcessor({a, b}, storage), nullptr);
    EXPECT_EQ(messageOf([&] { storage.get(second); }), "processor for id(" + to_string(second) + ") not found");
    storage.removeProcessor(second);  // not registered: nothing happens
    EXPECT_EQ(storage.size(), 2u);
    // A taken id keeps the first processor.
    EXPECT_EQ(storage.addProcessor(late, owning({b}), SelectionPriority{1}), late);
    EXPECT_EQ(findProcessor(b, storage), nullptr);
    // Without Identity a processor owns nothing.
    storage.addProcessor(Processor{}, SelectionPriority{0});
    EXPECT_EQ(findProcessor(a, storage), storage.find(first));
}

TEST(ProcessorsStorage, SelectManyByPriorityTakesTheBestPriorityFromTheFirstCandidateOn) {
    ProcessorsStorage storage;
    const Processor* model = storage.find(storage.addProcessor(Processor{}, SelectionPriority{1}));
    const Processor* tool = storage.find(storage.addProcessor(Processor{}, SelectionPriority{1}));
    const Processor* other = storage.find(storage.addProcessor(Processor{}, SelectionPriority{3}));
    struct Case {
        std::unordered_set<const Processor*> candidates, expected;
    };
    for (const Case& c : {Case{{model}, {model, tool}}, Case{{tool}, {tool}}, Case{{}, {}}, Case{{other}, {other}},
                          Case{{other, tool}, {tool}}}) {
        EXPECT_EQ(storage.selectManyByPriority(c.candidates), c.expected);
    }
}

struct ToolChanges {
    std::vector<events::Change_tool_data> events;
    boost::signals2::scoped_connection connection;
    explicit ToolChanges(const Scene& scene)
        : connection(scene.connect<events::Change_tool_data>(
              "test", [this](const events::Change_tool_data& e) { events.push_back(e); })) {}
};

Processor withView(const view::Object& root) {
    Processor p = owning({});
    p.registerInterface<View>().get<View::viewObject>() = [root]() -> const view::Object& { return root; };
    return p;
}

TEST(ProcessorGuard, RegistersReportsAndUnregisters) {
    Scene scene;
    ToolChanges changes(scene);
    const Tool_object_id a(Guid::generateGuid()), b(Guid::generateGuid());
    view::Object root;
    root.id = a;
    root.children.emplace_back().id = b;
    ProcessorId id;
    {
        ProcessorGuard guard(scene, withView(root), SelectionPriority{2});
        id = guard.getId();
        EXPECT_NE(scene.getEntity3dProcessors().find(id), nullptr);
        ASSERT_EQ(changes.events.size(), 1u);
        EXPECT_EQ(changes.events[0].changes.size(), 2u);
        EXPECT_EQ(changes.events[0].changes.at(b), model::detail::notifier_status::inserted);
        EXPECT_EQ(messageOf([&] { ProcessorGuard twice(scene, id, Processor{}, SelectionPriority{2}); }),
                  "processor " + to_string(id) + " already exists");
    }
    EXPECT_EQ(scene.getEntity3dProcessors().find(id), nullptr);
    ASSERT_EQ(changes.events.size(), 2u);
    EXPECT_EQ(changes.events[1].changes.at(a), model::detail::notifier_status::erased);

    // A tool object without id refuses the processor.
    root.children.emplace_back().id = Tool_object_id{};
    EXPECT_EQ(messageOf([&] { scene.addEntity3dProcessor(withView(root), SelectionPriority{2}); }),
              "empty guid of ViewInfo item");
    EXPECT_EQ(scene.getEntity3dProcessors().size(), 1u);
    EXPECT_EQ(changes.events.size(), 2u);
}

TEST(ProcessorGuard, MovedFromGuardsEndNothingAndMoveAssignmentEndsTheOverwritten) {
    Scene scene;
    { ProcessorGuard nothing; }
    ProcessorGuard first(scene, Processor{}, SelectionPriority{2});
    ProcessorGuard second(scene, Processor{}, SelectionPriority{2});
    const ProcessorId firstId = first.getId(), secondId = second.getId();
    {
        ProcessorGuard moved(std::move(first));
        EXPECT_TRUE(first.getId().isNull());
        second = std::move(moved);
    }
    EXPECT_EQ(scene.getEntity3dProcessors().find(secondId), nullptr);
    EXPECT_NE(scene.getEntity3dProcessors().find(firstId), nullptr);
    swap(first, second);
    EXPECT_EQ(first.getId(), firstId);
    // A guard taking over a registration made elsewhere ends it.
    const ProcessorId elsewhere = scene.addEntity3dProcessor(Processor{}, SelectionPriority{3});
    { ProcessorGuard adopted(scene, elsewhere); }
    EXPECT_EQ(scene.getEntity3dProcessors().find(elsewhere), nullptr);
    EXPECT_EQ(scene.getEntity3dProcessors().size(), 2u);
}

}  // namespace
