#include "domain/scene/selector/selector.h"

#include <vector>

#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/processor_guard.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/selector/selection_changer.h"
#include "scenecore/entity/tool_processor.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace entity_test;
using domain::Selector;
using domain::scene::ProcessorGuard;
using domain::scene::Scene;
using domain::scene::entity3d::SelectionPriority;
using Policy = domain::scene::model::CustomSelectionPolicy;
using Ids = Selector::Ids;

struct Messages : common::IMessageHandler {
    std::vector<std::pair<std::string, Level>> received;
    void process(const std::string& text, Level level, const std::string&, bool) override {
        received.emplace_back(text, level);
    }
};

// A scene with one tool processor and helpers to select through sessions.
struct Fixture {
    Scene scene;
    ToolObjects tool;
    ProcessorGuard guard;

    explicit Fixture(SelectionPriority priority = SelectionPriority{2}) {}
    void registerTool(SelectionPriority priority = SelectionPriority{2}) {
        guard = ProcessorGuard(scene, tool.processor(), priority);
    }
    void select(Ids ids, Selector::Mode mode, Selector::Filter filter = Selector::Free, Entity3d_id pivot = {},
                bool derive = false, std::unordered_set<std::string> types = {}) {
        scene.getSelector().select(std::move(ids), pivot, filter, mode, types, derive);
    }
    const Ids& ids() const { return scene.getSelector().getIds(); }
};

TEST(Selector, ModesCombineTheRequestWithTheSelection) {
    Fixture f;
    const Entity3d_id a = f.tool.add(), b = f.tool.add(), c = f.tool.add();
    f.registerTool();
    struct Case {
        Ids before, request;
        Selector::Mode mode;
        Ids expected;
    };
    const std::vector<Case> cases = {
        {{a, b}, {a}, Selector::SingleSelection, {a, b}}, {{a, b}, {c}, Selector::SingleSelection, {c}},
        {{a, b}, {}, Selector::SingleSelection, {a, b}},  {{a}, {a, b}, Selector::MultiSelection, {a, b}},
        {{a, b}, {a, b}, Selector::MultiSelection, {}},   {{a, b}, {}, Selector::MultiSelection, {a, b}},
        {{a, b}, {c}, Selector::NewSelection, {c}},       {{a, b}, {}, Selector::NewSelection, {}},
        {{a}, {c}, Selector::AdditionSelection, {a, c}},  {{a, b}, {b, c}, Selector::SubtractionSelection, {a}},
    };
    for (const auto& c : cases) {
        f.select(c.before, Selector::NewSelection);
        f.select(c.request, c.mode);
        EXPECT_EQ(f.ids(), c.expected) << "mode " << c.mode;
    }
}

TEST(Selector, FiltersDropWhatTheirBitAsksFor) {
    Fixture f;
    const Entity3d_id plain = f.tool.add();
    const Entity3d_id locked = f.tool.add({.selectable = false});
    const Entity3d_id typed = f.tool.add({.type = "Joint"});
    const Entity3d_id single1 = f.tool.add({.policy = Policy::Single});
    const Entity3d_id single2 = f.tool.add({.policy = Policy::Single});
    const Entity3d_id singleType = f.tool.add({.type = "Effector", .policy = Policy::SingleType});
    f.registerTool();
    struct Case {
        Ids request;
        Selector::Filter filter;
        std::unordered_set<std::string> types;
        std::vector<Ids> expectedOneOf;
    };
    const std::vector<Case> cases = {
        {{plain, locked}, Selector::Selectable, {}, {{plain}}},
        {{plain, locked}, Selector::Free, {}, {{plain, locked}}},
        {{plain, typed}, Selector::ObjectType, {}, {{plain}}},
        {{plain, typed}, Selector::ObjectType, {"Joint"}, {{plain, typed}}},
        {{single1, single2}, Selector::CustomSelectionPolicy, {}, {{single1}, {single2}}},
        {{single1, plain}, Selector::CustomSelectionPolicy, {}, {{plain}}},
        {{single1}, Selector::CustomSelectionPolicy, {}, {{single1}}},
        {{singleType, typed}, Selector::CustomSelectionPolicy, {}, {{typed}}},
        {{singleType, plain}, Selector::CustomSelectionPolicy, {}, {{plain}}},
    };
    for (const auto& c : cases) {
        f.select({}, Selector::NewSelection);
        f.select(c.request, Selector::NewSelection, c.filter, {}, false, c.types);
        EXPECT_TRUE(std::find(c.expectedOneOf.begin(), c.expectedOneOf.end(), f.ids()) != c.expectedOneOf.end())
            << "filter " << c.filter << " selected " << f.ids().size();
    }
    // An already selected typed object stays under the type filter; a new one is not added.
    f.select({typed}, Selector::NewSelection);
    f.select({typed, plain}, Selector::AdditionSelection, Selector::ObjectType);
    EXPECT_EQ(f.ids(), (Ids{typed, plain}));
}

TEST(Selector, PriorityPolicyAndSingleProcessorKeepTheBestProcessor) {
    Fixture f;
    const Entity3d_id a = f.tool.add();
    f.registerTool(SelectionPriority{2});
    ToolObjects worse;
    const Entity3d_id w = worse.add();
    ProcessorGuard worseGuard(f.scene, worse.processor(), SelectionPriority{5});

    f.select({a, w}, Selector::NewSelection, Selector::CustomSelectionPolicy);
    EXPECT_EQ(f.ids(), Ids{a});
    f.select({a, w}, Selector::NewSelection, Selector::SingleProcessor);
    EXPECT_EQ(f.ids(), Ids{a});
    f.select({a, w}, Selector::NewSelection);
    EXPECT_EQ(f.ids(), (Ids{a, w}));
    auto& selector = f.scene.getSelector();
    const auto parts = selector.getAllParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(*parts[0].ids, Ids{a});
    try {
        selector.getSingleProcessorSelection();
        FAIL();
    } catch (const common::ZvkException& e) {
        EXPECT_STREQ(e.what(),
                     "the operation is not supported because there are several object groups selected\n"
                     "please select only one of them");
    }
    f.select({}, Selector::NewSelection);
    EXPECT_THROW(
        {
            try {
                selector.getSingleProcessorSelection().getProcessor();
            } catch (const common::ZvkException& e) {
                EXPECT_STREQ(e.what(), "SelectionPart::getProcessor: no processor");
                throw;
            }
        },
        common::ZvkException);
}

TEST(Selector, LockedLayersDropTheirObjectsWithOneWarning) {
    Fixture f;
    Messages log;
    f.scene.setEventLog(&log);
    scene_test::ObjectId onLocked, free;
    f.scene.inSession("build", [&](scene_test::Session& s) {
        onLocked = scene_test::addObject(s, "locked");
        free = scene_test::addObject(s, "free");
        scene_test::setFrames(s, 3);
        scene_test::addBasics(s);
        auto& layers = s.takeLayers(true).layers;
        auto& layer = layers.layerById.begin()->second;
        layer.locked = true;
        layers.insertObjId(onLocked, &layer);
    });
    f.select({onLocked, free}, Selector::NewSelection, Selector::Layer);
    EXPECT_EQ(f.ids(), Ids{free});
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].first, "Some objects can't be selected because of locked layers");
    EXPECT_EQ(log.received[0].second, common::IMessageHandler::Level::Warning);
}

TEST(Selector, PivotFollowsTheRequestAndDerivePivot) {
    Fixture f;
    const Entity3d_id a = f.tool.add(), b = f.tool.add();
    f.registerTool();
    f.select({a, b}, Selector::NewSelection, Selector::Free, b);
    const auto& pivot = f.scene.getSelector().getPivot();
    EXPECT_EQ(pivot.getPivotId(), b);
    f.scene.getSelector().getPivot().select_rotation(a);
    EXPECT_EQ(pivot.getRotationId(), a);
    EXPECT_EQ(pivot.getPivotId(), b);
    // MultiSelection with derive_pivot keeps the pivot object; a change unsets the rotation.
    const Entity3d_id c = f.tool.add();
    f.select({c}, Selector::MultiSelection, Selector::Free, a, true);
    EXPECT_EQ(pivot.getPivotId(), b);
    EXPECT_FALSE(pivot.getRotationId());
    f.select({a}, Selector::AdditionSelection, Selector::Free, a, true);
    EXPECT_TRUE(domain::scene::is_null(pivot.getPivotId()));
    f.select({a}, Selector::NewSelection, Selector::Free, a, false);
    EXPECT_EQ(pivot.getPivotId(), a);
    f.select({}, Selector::NewSelection, Selector::Free, a);
    EXPECT_TRUE(domain::scene::is_null(pivot.getPivotId()));
    // With nothing selected, choosing a pivot opens no session.
    const auto before = f.scene.getCommandManager().getExecutedCommands().size();
    f.scene.getSelector().getPivot().select(a);
    EXPECT_EQ(f.scene.getCommandManager().getExecutedCommands().size(), before);
}

TEST(Selector, SetNewSelectionKeepsOrderAndFrozenValues) {
    Fixture f;
    const Entity3d_id a = f.tool.add(), b = f.tool.add(), c = f.tool.add();
    f.registerTool();
    auto& selector = f.scene.getSelector();
    EXPECT_TRUE(selector.setNewSelection({a}, {}, std::nullopt, std::nullopt));
    selector.setNewSelection({a, b, c}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(selector.getOrderedIds().front(), a);
    selector.setNewSelection({a, c}, {}, std::nullopt, std::nullopt);
    const std::vector<Entity3d_id> rest{a, c};
    auto ordered = selector.getOrderedIds();
    EXPECT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered.front(), a);
    selector.getPivot().frozenPosition = Eigen::Vector3f::Ones();
    EXPECT_FALSE(selector.setNewSelection({a, c}, {}, std::nullopt, std::nullopt));
    EXPECT_TRUE(selector.getPivot().frozenPosition);
    const Entity3d_id unknown = Tool_object_id(Guid::generateGuid());
    auto change = selector.setNewSelection({a, unknown}, a, std::nullopt, std::nullopt);
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->idsChanged && change->pivotChanged);
    EXPECT_EQ(selector.getIds(), Ids{a});
    EXPECT_EQ(selector.getOrderedIds(), std::vector<Entity3d_id>{a});
    EXPECT_FALSE(selector.getPivot().frozenPosition);
    EXPECT_EQ(selector.getPivot().getPivotProcessor(), f.scene.getEntity3dProcessors().find(f.guard.getId()));
}

TEST(Selector, SessionsUndoRedoAndCancelTheSelection) {
    Fixture f;
    const Entity3d_id a = f.tool.add(), b = f.tool.add();
    f.registerTool();
    std::vector<domain::scene::events::Modify_scene> events;
    auto connection = f.scene.connect<domain::scene::events::Modify_scene>(
        "test", [&](const domain::scene::events::Modify_scene& e) { events.push_back(e); });
    auto& commands = f.scene.getCommandManager();
    const auto start = commands.getExecutedCommands().size();
    f.select({a}, Selector::NewSelection);
    f.select({b}, Selector::AdditionSelection);
    EXPECT_EQ(commands.getExecutedCommands().size(), start + 2);
    ASSERT_TRUE(events.back().selection);
    EXPECT_TRUE(events.back().selection->idsChanged);
    EXPECT_FALSE(events.back().values_changed);
    commands.undo();
    EXPECT_EQ(f.ids(), Ids{a});
    commands.undo();
    EXPECT_TRUE(f.ids().empty());
    commands.redo();
    EXPECT_EQ(f.ids(), Ids{a});
    ASSERT_TRUE(events.back().selection);
    // A failing session restores the selection it changed.
    EXPECT_THROW(f.scene.inSession(
                     "fails",
                     [&](scene_test::Session& s) {
                         s.takeSelector().select(Selector::Select{{b}, {}, Selector::Free, Selector::NewSelection, {}});
                         throw std::runtime_error("stop");
                     }),
                 std::runtime_error);
    EXPECT_EQ(f.ids(), Ids{a});
    // A request that selects what is selected records nothing.
    const auto count = commands.getExecutedCommands().size();
    f.select({a}, Selector::NewSelection);
    EXPECT_EQ(commands.getExecutedCommands().size(), count);
}

TEST(Selector, RemovingAProcessorDropsItsObjectsAndPivot) {
    Fixture f;
    const Entity3d_id a = f.tool.add();
    f.registerTool();
    scene_test::ObjectId model;
    f.scene.inSession("add", [&](scene_test::Session& s) {
        model = scene_test::addObject(s, "m");
        scene_test::addBasics(s);
    });
    f.select({a, model}, Selector::NewSelection, Selector::Free, a);
    std::vector<domain::scene::events::Modify_scene> events;
    auto connection = f.scene.connect<domain::scene::events::Modify_scene>(
        "test", [&](const domain::scene::events::Modify_scene& e) { events.push_back(e); });
    f.guard = ProcessorGuard();
    EXPECT_EQ(f.ids(), Ids{model});
    EXPECT_TRUE(domain::scene::is_null(f.scene.getSelector().getPivot().getPivotId()));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].selection->idsChanged && events[0].selection->pivotChanged);
    EXPECT_FALSE(f.scene.getSelector().deleteUnexistSelection(true));
}

TEST(Selector, DeleteUnexistSelectionReportsTheOldSelection) {
    Fixture f;
    const Entity3d_id a = f.tool.add(), b = f.tool.add();
    f.registerTool();
    auto& selector = f.scene.getSelector();
    selector.setNewSelection({a, b}, b, std::nullopt, std::nullopt);
    f.tool.objects.erase(b);
    auto result = selector.deleteUnexistSelection(true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->event.idsChanged && result->event.pivotChanged);
    EXPECT_EQ(result->oldSelection.ids, (Ids{a, b}));
    EXPECT_EQ(result->oldSelection.pivotId, b);
    EXPECT_EQ(selector.getIds(), Ids{a});
}

TEST(Pivot, TopObjectsAreTheShallowestSelected) {
    Fixture f;
    const Entity3d_id root = f.tool.add();
    const Entity3d_id arm = f.tool.add({.parent = root});
    const Entity3d_id hand = f.tool.add({.parent = arm});
    const Entity3d_id other = f.tool.add();
    const Entity3d_id otherChild = f.tool.add({.parent = other});
    // A selection parent that names the object back does not count.
    const Entity3d_id mutual = f.tool.add();
    f.tool.objects.at(mutual).selectionParents = {hand};
    f.tool.objects.at(hand).selectionParents = {mutual};
    // A cycle of main parents ends.
    const Entity3d_id c1 = f.tool.add();
    const Entity3d_id c2 = f.tool.add({.parent = c1});
    f.tool.objects.at(c1).parent = c2;
    f.registerTool();
    using domain::Pivot;
    struct Case {
        Ids ids, expected;
    };
    for (const auto& c : std::vector<Case>{{{root, hand}, {root}},
                                           {{hand, otherChild}, {otherChild}},
                                           {{root, other}, {root, other}},
                                           {{hand, mutual}, {mutual}},
                                           {{}, {}}}) {
        EXPECT_EQ(Pivot::get_object_ids(f.scene, c.ids), c.expected);
    }
    EXPECT_EQ(Pivot::get_object_ids(f.scene, {c1, c2}).size(), 1u);
    const Entity3d_id unknown = Tool_object_id(Guid::generateGuid());
    EXPECT_EQ(Pivot::get_object_ids(f.scene, {unknown, hand}), Ids{unknown});
    EXPECT_THROW(Pivot::get_object_ids(f.scene, {Entity3d_id{}}), common::ZvkException);
    // The session recomputes the top objects of a changed selection.
    f.select({root, hand}, Selector::NewSelection);
    EXPECT_EQ(f.scene.getSelector().getPivot().getTopObjectIds(), Ids{root});
}

}  // namespace

namespace {

TEST(Selector, SelectingObjectsSelectsTheirLayers) {
    domain::scene::Scene scene;
    scene_test::ObjectId object;
    Guid layerId;
    scene.inSession("build", [&](scene_test::Session& s) {
        object = scene_test::addObject(s, "a");
        scene_test::setFrames(s, 3);
        scene_test::addBasics(s);
        auto& layers = s.takeLayers(true).layers;
        layerId = layers.layerById.begin()->first;
        layers.insertObjId(object, layerId);
        domain::scene::layers::Layer other = layers.layerById.begin()->second;
        other.header.id = Guid::generateGuid();
        other.obj_ids.clear();
        const Guid otherId = other.header.id;
        layers.insert(std::move(other));
        s.takeLayersSelector().setSelection(domain::scene::layers::index::IndicesContainer({otherId}, {1, 2}));
    });
    const auto before = scene.getLayersSelector().selection();
    scene.getSelector().select({object}, {}, Selector::Free, Selector::NewSelection, {}, false);
    const auto items = scene.getLayersSelector().selection().itemsIndices();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].item_id, layerId);
    EXPECT_EQ(items[0].frames_indices, (domain::scene::layers::index::FramesIndices{1, 2}));
    scene.getCommandManager().undo();
    EXPECT_TRUE(scene.getSelector().getIds().empty());
    EXPECT_EQ(scene.getLayersSelector().selection(), before);
}

}  // namespace
