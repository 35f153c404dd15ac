#include "domain/scene/layers/editor.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
using Type = domain::GeneralInterpolatorType;

// The text a layers exception carries after its prefix.
template <class F>
std::string layersError(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// --- the tree

TEST(LayersEditorTreeTest, SetDefaultLeavesOneRootFolderAndOneStepLayer) {
    ValidWorld world;
    world.layers.userLabels.add({Guid::generateGuid(), "label", {}});
    // The objects of the old tree go with it.
    Editor(world.layers).setDefault();
    ASSERT_EQ(world.layers.folders.size(), 1u);
    ASSERT_EQ(world.layers.layers.layerById.size(), 1u);
    const Folder& root = world.layers.folders.at(world.layers.root_id);
    EXPECT_EQ(root.header.name, "Scene");
    EXPECT_TRUE(root.header.parent.isNull());
    const Layer& layer = world.layers.layers.layerById.begin()->second;
    EXPECT_EQ(layer.header.name, "Track0");
    EXPECT_EQ(layer.header.parent, world.layers.root_id);
    EXPECT_EQ(root.childrenIds(), std::vector<Guid>{layer.header.id});
    ASSERT_EQ(layer.sections.size(), 1u);
    EXPECT_EQ(layer.sections.begin()->first, 0u);
    EXPECT_EQ(layer.sections.at(0).interval.interpolation, Type::STEP);
    EXPECT_FALSE(layer.locked);
    EXPECT_TRUE(layer.visible);
    EXPECT_TRUE(world.layers.layers.layerIdByObject.empty());
    EXPECT_EQ(world.layers.userLabels.storage.size(), 1u);
}

TEST(LayersEditorTreeTest, CreateFolderNeedsAParentOnceTheTreeHasARoot) {
    World world;
    Editor editor(world.layers);
    EXPECT_TRUE(endsWith(layersError([&] { editor.createFolder("f", Guid(), false); }), "null parentId"));
    editor.clear();
    const Guid root = editor.createFolder("", Guid(), false);
    EXPECT_EQ(world.layers.root_id, root);
    EXPECT_EQ(world.layers.folders.at(root).header.name, "Scene");
}

TEST(LayersEditorTreeTest, CreateFolderWithDefaultLayerAndCreateLayerAtAPosition) {
    World world;
    Editor editor(world.layers);
    const Guid folder = editor.createFolder("f", world.layers.root_id, true);
    const auto children = world.layers.folders.at(folder).childrenIds();
    ASSERT_EQ(children.size(), 1u);
    const Layer& made = world.layer(children[0]);
    EXPECT_EQ(made.header.name, "Track0");
    EXPECT_EQ(made.header.parent, folder);
    EXPECT_EQ(made.sections.size(), 1u);
    const Guid first = editor.createLayer("first", folder, 0);
    EXPECT_EQ(world.layers.folders.at(folder).childrenIds(), (std::vector<Guid>{first, children[0]}));
    EXPECT_EQ(world.layer(first).header.name, "first");
    EXPECT_THROW(editor.createLayer("x", Guid::generateGuid()), std::out_of_range);
}

TEST(LayersEditorTreeTest, InsertLayerRefusesTakenIdsAndUnknownParents) {
    ValidWorld world;
    Editor editor(world.layers);
    Layer copy = world.layer(world.a);
    EXPECT_TRUE(endsWith(layersError([&] { editor.insertLayer(Layer(copy)); }), "id already exists"));
    copy.header.id = Guid::generateGuid();
    copy.header.parent = Guid::generateGuid();
    EXPECT_TRUE(endsWith(layersError([&] { editor.insertLayer(Layer(copy)); }), "wrong parent"));
    copy.header.parent = world.layers.root_id;
    copy.obj_ids.clear();
    editor.insertLayer(Layer(copy), 0);
    EXPECT_EQ(world.layers.folders.at(world.layers.root_id).childByPos(0), copy.header.id);
}

TEST(LayersEditorTreeTest, DeletionsRefuseNonEmptyItemsAndChangeNothing) {
    ValidWorld world;
    Editor editor(world.layers);
    const Layers before = world.layers;
    EXPECT_TRUE(endsWith(layersError([&] { editor.deleteLayer(world.a); }), "deleting non-empty layer is forbidden"));
    EXPECT_TRUE(endsWith(layersError([&] { editor.deleteFolder(world.folder); }), "delete non-empty folder"));
    EXPECT_EQ(world.layers.layers.layerById.size(), before.layers.layerById.size());
    EXPECT_EQ(world.layers.folders.at(world.folder).childrenIds(), before.folders.at(world.folder).childrenIds());
    EXPECT_THROW(editor.deleteFolder(Guid::generateGuid()), std::out_of_range);
}

TEST(LayersEditorTreeTest, NestedEmptyFoldersAreDeletedTogether) {
    World world;
    Editor editor(world.layers);
    const Guid keep = world.addLayer(world.layers.root_id, {0});
    const Guid outer = world.addFolder(world.layers.root_id, "outer");
    const Guid inner = world.addFolder(outer, "inner");
    editor.deleteEmptyFolders();
    EXPECT_FALSE(world.layers.folders.contains(outer));
    EXPECT_FALSE(world.layers.folders.contains(inner));
    EXPECT_EQ(world.layers.folders.at(world.layers.root_id).childrenIds(), std::vector<Guid>{keep});
    const ObjectId object = world.addObject("o");
    world.layers.layers.insertObjId(object, keep);
    const Guid empty = world.addLayer(world.layers.root_id, {0});
    editor.deleteEmptyLayers();
    EXPECT_FALSE(world.layers.layers.layerById.contains(empty));
    EXPECT_TRUE(world.layers.layers.layerById.contains(keep));
}

TEST(LayersEditorTreeTest, MoveItemWithinAndAcrossFolders) {
    ValidWorld world;
    Editor editor(world.layers);
    const Guid root = world.layers.root_id;
    // Root children: folder, b. Within the same folder the header stays.
    editor.moveItem(world.b, root, 0);
    EXPECT_EQ(world.layers.folders.at(root).childrenIds(), (std::vector<Guid>{world.b, world.folder}));
    EXPECT_EQ(world.layer(world.b).header.parent, root);
    editor.moveItem(world.b, world.folder, 0);
    EXPECT_EQ(world.layers.folders.at(world.folder).childrenIds(), (std::vector<Guid>{world.b, world.a}));
    EXPECT_EQ(world.layer(world.b).header.parent, world.folder);
    EXPECT_TRUE(endsWith(layersError([&] { editor.moveItem(root, world.folder); }), "wrong args"));
    EXPECT_TRUE(endsWith(layersError([&] { editor.moveItem(world.a, Guid()); }), "wrong args"));
    EXPECT_THROW(editor.moveItem(Guid::generateGuid(), root), common::ZvkException);
}

TEST(LayersEditorTreeTest, MoveObjIdsTakesAThreeObjectControllerAlong) {
    World world;
    const Guid from = world.addLayer(world.layers.root_id, {0});
    const Guid to = world.addLayer(world.layers.root_id, {0});
    const ObjectId x = world.addObject("x"), y = world.addObject("y"), z = world.addObject("z");
    const ObjectId alone = world.addObject("alone");
    for (const auto& o : {x, y, z, alone}) world.layers.layers.insertObjId(o, from);
    world.add<model::behaviour::InterpolationController>(x, [&](model::behaviour::InterpolationController& c) {
        c.object_ids = {x, y, z};
    });
    Editor(world.layers).moveObjIds({y}, to, world.topology, true);
    for (const auto& o : {x, y, z}) EXPECT_EQ(world.layers.layers.layerIdByObjId(o), to);
    EXPECT_EQ(world.layers.layers.layerIdByObjId(alone), from);
    Editor(world.layers).moveObjIds({x}, from, world.topology, false);
    EXPECT_EQ(world.layers.layers.layerIdByObjId(x), from);
    EXPECT_EQ(world.layers.layers.layerIdByObjId(y), to);
}

TEST(LayersEditorTreeTest, LockingAFolderLocksEveryLayerBelowIt) {
    World world;
    const Guid outer = world.addFolder(world.layers.root_id, "outer");
    const Guid inner = world.addFolder(outer, "inner");
    const Guid deep = world.addLayer(inner, {0});
    const Guid near = world.addLayer(outer, {0});
    const Guid other = world.addLayer(world.layers.root_id, {0});
    Editor editor(world.layers);
    editor.setLockedForItem(true, outer);
    EXPECT_TRUE(world.layer(deep).locked);
    EXPECT_TRUE(world.layer(near).locked);
    EXPECT_FALSE(world.layer(other).locked);
    editor.setVisibleForItem(false, near);
    EXPECT_FALSE(world.layer(near).visible);
    EXPECT_TRUE(world.layer(deep).visible);
    EXPECT_TRUE(endsWith(layersError([&] { editor.setLockedForLayer(true, outer); }),
                         "layers::Editor::setLocked: layer not found"));
    EXPECT_TRUE(endsWith(layersError([&] { editor.setVisibleForItem(true, Guid::generateGuid()); }),
                         "layers::Editor::setVisible: layer not found"));
    editor.setName("renamed", inner);
    EXPECT_EQ(world.layers.folders.at(inner).header.name, "renamed");
    EXPECT_THROW(editor.setName("x", Guid::generateGuid()), common::ZvkException);
}

TEST(LayersEditorTreeTest, NormalizeObjectsPutsStrayObjectsIntoTheDefaultLayer) {
    ValidWorld world;
    const auto before = world.layers.layers.layerIdByObject;
    Editor(world.layers).normalizeObjects(world.topology);
    EXPECT_EQ(world.layers.layers.layerIdByObject, before);
    const ObjectId stray = world.addObject("stray");
    Editor(world.layers).normalizeObjects(world.topology);
    EXPECT_EQ(world.layers.layers.layerIdByObjId(stray), Viewer(world.layers).defaultLayerId());
}

// --- sections and keys

struct EditorSectionsTest : ::testing::Test {
    World world;
    Guid id;
    Layer& layer() { return world.layer(id); }
    void keys(std::initializer_list<std::pair<Frame, Type>> keys) {
        id = world.addLayer(world.layers.root_id, {});
        for (auto [frame, type] : keys) layer().sections[frame].interval.interpolation = type;
    }
    std::vector<Frame> keyFrames() {
        std::vector<Frame> frames;
        for (const auto& [f, s] : layer().sections) frames.push_back(f);
        return frames;
    }
};

TEST_F(EditorSectionsTest, RangeFixingLeavesAiStepAndTheLastKeyAlone) {
    keys({{0, Type::LINEAR}, {10, Type::AI}, {20, Type::BEZIER}});
    EXPECT_TRUE(Editor(world.layers).setFixedInterpolationIfNeed(id, 0, 100));
    EXPECT_EQ(layer().sections.at(0).interval.interpolation, Type::FIXED);
    EXPECT_EQ(layer().sections.at(10).interval.interpolation, Type::AI);
    EXPECT_EQ(layer().sections.at(20).interval.interpolation, Type::BEZIER);
    EXPECT_FALSE(Editor(world.layers).setFixedInterpolationIfNeed(id, 0, 100));
}

TEST_F(EditorSectionsTest, RangeFixingMatchesTheFrameByFrameWalk) {
    keys({{0, Type::LINEAR}, {3, Type::BEZIER}, {4, Type::LINEAR}, {9, Type::BEZIER}, {12, Type::LINEAR}});
    const Layer original = layer();
    for (Frame start = 0; start < 14; ++start) {
        for (Frame end = start; end < 14; ++end) {
            layer() = original;
            Editor(world.layers).setFixedInterpolationIfNeed(id, start, end);
            // The walk of the definition, frame by frame.
            Layer expected = original;
            std::optional<Frame> previous;
            for (Frame f = start; f <= end; ++f) {
                const Frame p = expected.actualSectionPos(f);
                if (expected.isKey(f) || p == expected.lastKeyPos() || p == previous) continue;
                previous = p;
                auto& type = expected.sections.at(p).interval.interpolation;
                if (type != Type::STEP && type != Type::FIXED && type != Type::AI) type = Type::FIXED;
            }
            for (const auto& [f, s] : expected.sections) {
                EXPECT_EQ(layer().sections.at(f).interval.interpolation, s.interval.interpolation)
                    << start << ".." << end << " at " << f;
            }
        }
    }
}

TEST_F(EditorSectionsTest, PerLayerActions) {
    struct Case {
        const char* what;
        Frame frame;
        FixInterpolation action;
        bool changed;
    };
    const Case cases[] = {
        {"fixing inside an AI interval", 15, FixInterpolation::Fixed, true},
        {"fixing at a key", 10, FixInterpolation::Fixed, false},
        {"fixing after the last key", 25, FixInterpolation::Fixed, false},
        {"fixing inside a step interval", 5, FixInterpolation::Fixed, false},
        {"a key between keys", 15, FixInterpolation::Key, true},
        {"a key at a key", 20, FixInterpolation::Key, false},
        {"nothing", 15, FixInterpolation::None, false},
    };
    for (const auto& c : cases) {
        world.layers.layers.clear();
        keys({{0, Type::STEP}, {10, Type::AI}, {20, Type::STEP}});
        layer().sections.at(10).key.label = domain::LayerFrame::Label{std::uint8_t{3}};
        layer().sections.at(10).interval.common.ik_fk = domain::LayerFrame::IKFKType::LOCAL;
        const Layer before = layer();
        int taken = 0;
        const bool changed = Editor::setFixedInterpolationOrKeyIfNeed(
            world.layers,
            [&]() -> Layers& {
                ++taken;
                return world.layers;
            },
            id, c.frame, c.action);
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(taken, c.changed ? 1 : 0) << c.what;
        if (!c.changed) {
            EXPECT_EQ(keyFrames().size(), before.sections.size()) << c.what;
            EXPECT_EQ(layer().sections.at(10).interval.interpolation, Type::AI) << c.what;
        }
    }
}

TEST_F(EditorSectionsTest, KeyActionCopiesTheIntervalAndTakesItsCommonPart) {
    keys({{0, Type::STEP}, {10, Type::LINEAR}, {20, Type::STEP}});
    auto& ten = layer().sections.at(10);
    ten.key.label = domain::LayerFrame::Label{std::uint8_t{3}};
    ten.key.common.ik_fk = domain::LayerFrame::IKFKType::GLOBAL;
    ten.interval.common.ik_fk = domain::LayerFrame::IKFKType::LOCAL;
    ten.interval.common.fixation = domain::LayerFrame::Fixation::FULCRUM;
    ten.key.tangents = domain::LayerFrame::TangentsType::USER_DEFINED;
    EXPECT_TRUE(Editor(world.layers).setFixedInterpolationOrKeyIfNeed(id, 15, true));
    const auto& made = layer().sections.at(15);
    EXPECT_EQ(made.key.label, domain::LayerFrame::noLabel);
    EXPECT_EQ(made.key.common, ten.interval.common);
    EXPECT_EQ(made.key.tangents, domain::LayerFrame::TangentsType::USER_DEFINED);
    EXPECT_EQ(made.interval.interpolation, Type::LINEAR);
    EXPECT_EQ(made.interval.common, ten.interval.common);
    EXPECT_THROW(Editor(world.layers).setFixedInterpolationOrKeyIfNeed(id, 15, static_cast<FixInterpolation>(7)),
                 common::ZvkException);
}

TEST_F(EditorSectionsTest, FixingInsideARepeatedCycleFixesTheGoverningInterval) {
    keys({{0, Type::LINEAR}, {10, Type::LINEAR}, {12, Type::LINEAR}, {30, Type::STEP}});
    CyclesEditor(layer()).createCycle(10, 14, false);
    CyclesEditor(layer()).changeInactiveParts(10, kNoFrame, 20);
    const auto& governing = CyclesViewer(layer()).getInterval(17);
    ASSERT_NE(governing.interpolation, Type::FIXED);
    EXPECT_TRUE(Editor(world.layers).setFixedInterpolationOrKeyIfNeed(id, 17, FixInterpolation::Fixed));
    EXPECT_EQ(CyclesViewer(layer()).getInterval(17).interpolation, Type::FIXED);
}

TEST_F(EditorSectionsTest, DataFormActsOnEachOwnersLayerOnceAndNormalises) {
    id = world.addLayer(world.layers.root_id, {0, 10});
    layer().sections.at(0).interval.interpolation = Type::LINEAR;
    const ObjectId owner = world.addObject("o");
    world.layers.layers.insertObjId(owner, id);
    const DataId first = world.addData(owner, model::Data::Mode::Animation, 2);
    const DataId second = world.addData(owner, model::Data::Mode::Animation, 2);
    int taken = 0;
    const Editor::TakeLayers take = [&]() -> Layers& {
        ++taken;
        return world.layers;
    };
    EXPECT_TRUE(Editor::setFixedInterpolationOrKeyIfNeed(world.layers, take, world.topology, {first, second}, 5, false,
                                                         FixInterpolation::Key));
    EXPECT_EQ(keyFrames(), (std::vector<Frame>{0, 5, 10}));
    EXPECT_EQ(taken, 1);
    // Normalised: STEP between adjacent keys is not at stake here, the last key is STEP.
    EXPECT_EQ(layer().sections.at(10).interval.interpolation, Type::STEP);
    taken = 0;
    EXPECT_FALSE(Editor::setFixedInterpolationOrKeyIfNeed(world.layers, take, world.topology, {first}, 5, false,
                                                          FixInterpolation::Key));
    EXPECT_EQ(taken, 0);
    layer().locked = true;
    EXPECT_FALSE(Editor(world.layers).setFixedInterpolationIfNeed(world.topology, {first}, 7, true));
}

struct ToggleCase {
    const char* what;
    std::vector<Frame> keys;
    std::vector<Frame> selected;
    std::vector<Frame> after;
};

TEST_F(EditorSectionsTest, KeyToggleRemovesRunsOrAddsMissingKeys) {
    const ToggleCase cases[] = {
        {"remove 3 and 4", {0, 3, 4, 10}, {3, 4}, {0, 10}},
        {"remove 4 and 5", {0, 3, 4, 5, 10}, {4, 5}, {0, 3, 10}},
        {"add when one is missing", {0, 3, 10}, {3, 4}, {0, 3, 4, 10}},
    };
    for (const auto& c : cases) {
        world.layers.layers.clear();
        id = world.addLayer(world.layers.root_id, {});
        int n = 0;
        for (Frame f : c.keys) {
            layer().sections[f].interval.interpolation = Type::LINEAR;
            layer().sections[f].interval.description_for_ai_interpolation = std::to_string(++n);
        }
        const std::string lastOfRun = layer().isKey(c.selected.back())
                                          ? layer().section(c.selected.back()).interval.description_for_ai_interpolation
                                          : std::string();
        const std::string atZero = layer().sections.at(0).interval.description_for_ai_interpolation;
        Editor(world.layers)
            .addOrRemoveKeys(index::IndicesContainer({id}, index::FramesIndices(c.selected.begin(), c.selected.end())));
        EXPECT_EQ(keyFrames(), c.after) << c.what;
        if (std::string(c.what) == "remove 4 and 5") {
            EXPECT_EQ(layer().sections.at(3).interval.description_for_ai_interpolation, lastOfRun);
        }
        if (std::string(c.what) == "remove 3 and 4") {
            EXPECT_EQ(layer().sections.at(0).interval.description_for_ai_interpolation, atZero);
        }
    }
}

TEST_F(EditorSectionsTest, KeyToggleAtFrameZeroResetsButKeepsSettings) {
    id = world.addLayer(world.layers.root_id, {0});
    auto& zero = layer().sections.at(0);
    zero.interval.interpolation = Type::LINEAR;
    zero.key.label = domain::LayerFrame::Label{std::uint8_t{2}};
    zero.key.settingsValues[0] = bytes({1});
    zero.interval.settingsValues[0] = bytes({2});
    Editor(world.layers).addOrRemoveKeys(index::IndicesContainer({id}, index::FramesIndices{0}));
    const auto& reset = layer().sections.at(0);
    EXPECT_EQ(reset.interval.interpolation, Type::STEP);
    EXPECT_EQ(reset.key.label, domain::LayerFrame::noLabel);
    EXPECT_EQ(reset.key.settingsValues.at(0), bytes({1}));
    EXPECT_EQ(reset.interval.settingsValues.at(0), bytes({2}));
}

TEST_F(EditorSectionsTest, KeyToggleAddsToAllLayersAndIgnoresLockedOnes) {
    const Guid a = world.addLayer(world.layers.root_id, {0, 3});
    const Guid b = world.addLayer(world.layers.root_id, {0});
    const Guid locked = world.addLayer(world.layers.root_id, {0});
    world.layer(locked).locked = true;
    world.layer(a).sections.at(0).key.velocities[DataId(Guid::generateGuid())];
    world.layer(a).sections.at(0).key.label = domain::LayerFrame::Label{std::uint8_t{1}};
    Editor(world.layers).addOrRemoveKeys(index::IndicesContainer({a, b, locked}, index::FramesIndices{3}));
    EXPECT_TRUE(world.layer(a).isKey(3));
    EXPECT_TRUE(world.layer(b).isKey(3));
    EXPECT_FALSE(world.layer(locked).isKey(3));
    Editor(world.layers).addOrRemoveKeys(index::IndicesContainer({a}, index::FramesIndices{1}));
    const auto& added = world.layer(a).sections.at(1);
    EXPECT_TRUE(added.key.velocities.empty());
    EXPECT_EQ(added.key.label, domain::LayerFrame::noLabel);
    // Every unlocked layer has 3 now: the toggle removes it.
    Editor(world.layers).addOrRemoveKeys(index::IndicesContainer({world.layers.root_id}, index::FramesIndices{3}));
    EXPECT_FALSE(world.layer(a).isKey(3));
    EXPECT_FALSE(world.layer(b).isKey(3));
}

TEST_F(EditorSectionsTest, SectionOperations) {
    id = world.addLayer(world.layers.root_id, {0, 10});
    Editor editor(world.layers);
    layer::Section section;
    section.interval.interpolation = Type::LINEAR;
    editor.setSection(section, 5, id);
    editor.changeActualSection(7, id, [](layer::Section* s) { s->interval.interpolation = Type::BEZIER; });
    EXPECT_EQ(layer().sections.at(5).interval.interpolation, Type::BEZIER);
    EXPECT_THROW(editor.changeSection(6, id, [](layer::Section*) {}), std::out_of_range);
    editor.unsetSection(5, id);
    EXPECT_EQ(keyFrames(), (std::vector<Frame>{0, 10}));
    editor.setSections({{0, {}}}, id);
    EXPECT_EQ(keyFrames(), std::vector<Frame>{0});
}

}  // namespace
