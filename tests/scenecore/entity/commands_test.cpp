#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/commands/change_fixation_command.h"
#include "domain/scene/commands/delete_selected_objects_command.h"
#include "domain/scene/entity3d/processor_guard.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/session.h"
#include "scenecore/entity/tool_processor.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace entity_test;
using domain::Selector;
using domain::scene::ProcessorGuard;
using domain::scene::Scene;
using domain::scene::entity3d::Processor;
using domain::scene::entity3d::SelectionPriority;
using Ids = std::unordered_set<Entity3d_id>;

// A tool whose objects can be fixed and deleted; it records its calls. Setting the fixation
// takes the scene's settings, as a real tool's change would, so the session is recorded.
struct FixableTool {
    ToolObjects objects;
    std::unordered_set<Entity3d_id> fixable;
    std::unordered_set<Entity3d_id> fixed;
    std::vector<std::pair<Ids, bool>> calls;
    int deletions = 0;

    Processor processor() {
        Processor p = objects.processor();
        auto& f = p.registerInterface<ifc::FixationState>();
        f.get<ifc::FixationState::isFixed>() = [this](const Entity3d_id& id) { return fixed.count(id) > 0; };
        f.get<ifc::FixationState::hasFixation>() = [this](const Entity3d_id& id) { return fixable.count(id) > 0; };
        f.get<ifc::FixationState::setFixed>() = [this](const Ids& ids, bool value,
                                                       domain::scene::session::Session& session) {
            calls.emplace_back(ids, value);
            session.takeSettings();
            for (const auto& id : ids) value ? (void)fixed.insert(id) : (void)fixed.erase(id);
        };
        p.registerInterface<ifc::Deletion>().get<ifc::Deletion::deleteObjects>() = [this] { ++deletions; };
        return p;
    }
};

struct CommandsTest : ::testing::Test {
    Scene scene;
    FixableTool first, second;
    Entity3d_id a = first.objects.add(), b = first.objects.add(), c = second.objects.add(), plain = first.objects.add();
    ProcessorGuard firstGuard{scene, first.processor(), SelectionPriority{2}};
    ProcessorGuard secondGuard{scene, second.processor(), SelectionPriority{3}};

    void select(Ids ids) {
        scene.getSelector().select(std::move(ids), {}, Selector::Free, Selector::NewSelection, {}, false);
    }
    std::size_t commands() const { return scene.getCommandManager().getExecutedCommands().size(); }
};

TEST_F(CommandsTest, FixationTogglesAllSelectedFixableObjectsInOneSession) {
    first.fixable = {a, b};
    second.fixable = {c};
    first.fixed = {a};
    select({a, b, c, plain});
    const auto before = commands();
    domain::scene::changeFixationCommand(scene);
    EXPECT_EQ(commands(), before + 1);
    EXPECT_EQ(scene.getCommandManager().getExecutedCommands().front()->name, "Set Fixation");
    EXPECT_EQ(first.fixed, (Ids{a, b}));
    EXPECT_EQ(second.fixed, Ids{c});
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].first, (Ids{a, b}));  // the object without fixation is left out
    domain::scene::changeFixationCommand(scene);
    EXPECT_TRUE(first.fixed.empty() && second.fixed.empty());
    // Nothing fixable selected: no session.
    select({plain});
    const auto count = commands();
    domain::scene::changeFixationCommand(scene);
    EXPECT_EQ(commands(), count);
}

TEST_F(CommandsTest, DeletionGoesToTheOneProcessorOwningAllIds) {
    domain::scene::deleteEntity3dProcessor(scene, {a, b});
    EXPECT_EQ(first.deletions, 1);
    domain::scene::deleteEntity3dProcessor(scene, {a, c});  // two owners: nothing
    EXPECT_EQ(first.deletions + second.deletions, 1);
    const auto model = scene_test::buildScene(scene, 1, 2).front();
    EXPECT_NO_THROW(domain::scene::deleteEntity3dProcessor(scene, {model}));  // the model offers no deletion
}

}  // namespace
