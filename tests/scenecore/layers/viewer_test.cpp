#include "domain/scene/layers/viewer.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
using domain::GeneralInterpolatorType;

index::FramesIndices range(Frame first, Frame last) {
    return index::FramesIndices::fromRange(first, last);
}
index::FramesIndices join(std::initializer_list<index::FramesIndices> parts) {
    index::FramesIndices all;
    for (const auto& part : parts) all = index::unionIndices(all, part);
    return all;
}

TEST(SignificantFrames, KeysAndFixedOrAiStretches) {
    World world;
    const Guid keys = world.addLayer(world.layers.root_id, {0, 10});
    const Guid far = world.addLayer(world.layers.root_id, {0, 30});
    const Guid stretches = world.addLayer(world.layers.root_id, {0, 5, 8, 9, 20});
    world.layer(keys).sections[10].interval.interpolation = GeneralInterpolatorType::FIXED;
    auto& s = world.layer(stretches).sections;
    s[0].interval.interpolation = GeneralInterpolatorType::AI;
    s[8].interval.interpolation = GeneralInterpolatorType::FIXED;
    // Cycles are not consulted: a FIXED following interval adds nothing.
    CyclesEditor(world.layer(far)).createCycle(0, 4, false);
    world.layer(far).cycles[0].following_interval.interpolation = GeneralInterpolatorType::FIXED;

    const Viewer viewer(world.layers);
    const struct {
        const char* name;
        std::unordered_set<Guid> ids;
        index::FramesIndices expected;
    } cases[] = {
        {"FIXED last section runs to the tree's last key", {keys}, join({{0}, range(10, 30)})},
        {"keys only", {far}, {0, 30}},
        {"runs close before the next section", {stretches}, join({range(0, 4), {5}, range(8, 8), {9, 20}})},
        {"union of layers", {keys, stretches}, join({range(0, 5), range(8, 30)})},
        {"no layers", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer.significantFrames(c.ids), c.expected);
    }
    EXPECT_EQ(viewer.significantFrames(), join({range(0, 5), range(8, 30)}));
}

TEST(ViewerKeys, EmptyTreeAndCycleEnds) {
    World world;
    const Viewer empty(world.layers);
    EXPECT_TRUE(empty.isKey(0));
    EXPECT_FALSE(empty.isKey(5));
    EXPECT_EQ(empty.framesCountWithCycles(), 0u);
    EXPECT_EQ(empty.lastKeyPos(), 0u);

    const Guid id = world.addLayer(world.layers.root_id, {0, 20});
    CyclesEditor(world.layer(id)).createCycle(0, 10, false);
    CyclesEditor(world.layer(id)).changeInactiveParts(0, kNoFrame, 35);
    const Viewer viewer(world.layers);
    EXPECT_EQ(viewer.framesCountWithCycles(), 36u);
    EXPECT_EQ(viewer.getKeyFrames({0, 20}, {}), index::FramesIndices{});
    EXPECT_EQ(viewer.getKeyFrames({0, 5, 20}, {id}), (index::FramesIndices{0, 20}));
}

// Field-by-field equality of the merged results (the records have no operator==).
void expectSameLayer(const Layer& a, const Layer& b) {
    EXPECT_EQ(a.obj_ids, b.obj_ids);
    ASSERT_EQ(a.sections.size(), b.sections.size());
    for (auto i = a.sections.begin(), j = b.sections.begin(); i != a.sections.end(); ++i, ++j) {
        SCOPED_TRACE(i->first);
        ASSERT_EQ(i->first, j->first);
        const auto &x = i->second, &y = j->second;
        EXPECT_EQ(x.key.common, y.key.common);
        EXPECT_EQ(x.key.tangents, y.key.tangents);
        EXPECT_EQ(x.key.label, y.key.label);
        EXPECT_EQ(x.key.velocities.size(), y.key.velocities.size());
        EXPECT_EQ(x.key.settingsValues, y.key.settingsValues);
        EXPECT_EQ(x.key.left_weight_velocity, y.key.left_weight_velocity);
        EXPECT_EQ(x.key.right_weight_velocity, y.key.right_weight_velocity);
        EXPECT_EQ(x.interval.common, y.interval.common);
        EXPECT_EQ(x.interval.interpolation, y.interval.interpolation);
        EXPECT_EQ(x.interval.settingsValues, y.interval.settingsValues);
        EXPECT_EQ(x.interval.description_for_ai_interpolation, y.interval.description_for_ai_interpolation);
    }
}

TEST(MergedLayer, OneLayerGivesItsOwnSections) {
    World world;
    const Guid id = world.addLayer(world.layers.root_id, {0, 10});
    const ObjectId object = world.addObject("o");
    world.layers.layers.insertObjId(object, id);
    auto& layer = world.layer(id);
    layer.sections[10].key.label = domain::LayerFrame::Label(std::in_place_index<2>, Guid::generateGuid());
    layer.sections[0].interval.interpolation = GeneralInterpolatorType::LINEAR;
    const Layer merged = Viewer(world.layers).mergedLayer(world.topology, std::vector<Guid>{id}, false);
    expectSameLayer(merged, layer);
    EXPECT_TRUE(merged.header.id.isNull());
    EXPECT_TRUE(merged.header.parent.isNull());
    EXPECT_TRUE(merged.header.name.empty());
    EXPECT_FALSE(merged.locked);
    EXPECT_TRUE(merged.visible);
    EXPECT_TRUE(merged.cycles.empty());
}

TEST(MergedLayer, SettingBytesComeFromEachObjectsOwnLayer) {
    World world;
    const Guid first = world.addLayer(world.layers.root_id, {0, 10});
    const Guid second = world.addLayer(world.layers.root_id, {0, 5, 20});
    const ObjectId one = world.addObject("one"), two = world.addObject("two"), bare = world.addObject("bare");
    world.layers.layers.insertObjId(one, first);
    world.layers.layers.insertObjIds({two, bare}, second);
    const int r1 = world.rank(one), r2 = world.rank(two);
    auto& a = world.layer(first).sections;
    a[0].key.settingsValues[r1] = bytes({1});
    a[0].interval.settingsValues[r1] = bytes({2});
    a[10].key.settingsValues[r1] = bytes({3});
    a[10].interval.settingsValues[r1] = bytes({4});
    auto& b = world.layer(second).sections;
    for (Frame f : {0, 5, 20}) {
        b[f].key.settingsValues[r2] = bytes({int(f), 0});
        b[f].interval.settingsValues[r2] = bytes({int(f), 1});
    }
    // Entries the first layer's key carries for other ranks: one of an object it does not own
    // is replaced, one of no merged object stays.
    a[0].key.settingsValues[r2] = bytes({8, 8});
    a[0].key.settingsValues[5] = bytes({5});
    const Viewer viewer(world.layers);
    // Both last sections decide the frames: 20 of the second layer is the greatest.
    const Layer merged = viewer.mergedLayer(world.topology, std::vector<Guid>{first, second}, false);
    EXPECT_EQ(merged.keyFrameIndices(), (index::FramesIndices{0, 5, 10, 20}));
    EXPECT_EQ(merged.obj_ids, (std::unordered_set<ObjectId>{one, two, bare}));
    const struct {
        Frame frame;
        Bytes key1, interval1, key2, interval2;
    } expected[] = {
        {0, bytes({1}), bytes({2}), bytes({0, 0}), bytes({0, 1})},
        {5, bytes({2}), bytes({2}), bytes({5, 0}), bytes({5, 1})},
        {10, bytes({3}), bytes({4}), bytes({5, 1}), bytes({5, 1})},
        {20, bytes({4}), bytes({4}), bytes({20, 0}), bytes({20, 1})},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.frame);
        const auto& section = merged.section(e.frame);
        EXPECT_EQ(section.key.settingsValues.at(r1), e.key1);
        EXPECT_EQ(section.interval.settingsValues.at(r1), e.interval1);
        EXPECT_EQ(section.key.settingsValues.at(r2), e.key2);
        EXPECT_EQ(section.interval.settingsValues.at(r2), e.interval2);
        EXPECT_FALSE(section.key.settingsValues.contains(world.rank(bare)));
    }
    EXPECT_EQ(merged.key(0).settingsValues.at(5), bytes({5}));
    EXPECT_EQ(merged.key(0).settingsValues.size(), 3u);
    // The merged key where the layers disagree on having a key takes the first one's fields.
    EXPECT_EQ(merged.key(5).tangents, domain::LayerFrame::TangentsType::CONTINUOUS);
    // A missing entry of an object's own layer is an error.
    world.layer(first).sections[10].interval.settingsValues.erase(r1);
    EXPECT_THROW(viewer.mergedLayer(world.topology, std::vector<Guid>{first, second}, false), std::out_of_range);
}

TEST(MergedLayer, DefaultsWhereLayersDisagreeAndNormalisation) {
    World world;
    const Guid first = world.addLayer(world.layers.root_id, {0, 20});
    const Guid second = world.addLayer(world.layers.root_id, {0, 20});
    world.layer(first).sections[20].key.label = domain::LayerFrame::Label(std::in_place_index<1>, std::uint8_t{5});
    world.layer(first).sections[20].interval.interpolation = GeneralInterpolatorType::LINEAR;
    const Viewer viewer(world.layers);
    const Layer merged = viewer.mergedLayer(world.topology, std::vector<Guid>{first, second}, false);
    EXPECT_EQ(merged.keyFrameIndices(), (index::FramesIndices{0, 20}));
    EXPECT_EQ(merged.key(20).label, domain::LayerFrame::defaultLabel);
    EXPECT_EQ(merged.section(20).interval.interpolation, GeneralInterpolatorType::FIXED);
    // Only the fields on which they disagree take the default interval's.
    EXPECT_EQ(merged.section(20).interval.common.fixation, domain::LayerFrame::Fixation::FREE);
    const Layer normalised = viewer.mergedLayer(world.topology, std::vector<Guid>{first, second}, true);
    EXPECT_EQ(normalised.section(20).interval.interpolation, GeneralInterpolatorType::STEP);
    EXPECT_EQ(normalised.section(20).interval.common.fixation, domain::LayerFrame::Fixation::FREE);
}

TEST(MergedLayer, Refusals) {
    World world;
    const Guid id = world.addLayer(world.layers.root_id, {0});
    Layer noId = layerWithKeys({0});
    noId.header.id = Guid();
    Layer noSections = layerWithKeys({});
    const struct {
        const char* text;
        std::vector<const Layer*> layers;
    } cases[] = {
        {"layers set to be merged are empty", {}},
        {"layer or layerId is null", {&world.layer(id), nullptr}},
        {"layer or layerId is null", {&noId}},
        {"wrong sections", {&world.layer(id), &noSections}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Viewer::mergedLayer(world.topology, c.layers, false);
            ADD_FAILURE();
        } catch (const ViewerException& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Viewer(world.layers).mergedLayer(world.topology, std::vector<Guid>{Guid::generateGuid()}, false),
                 std::out_of_range);
}

// Layers with keys, intervals, labels, setting bytes and cycles that differ from layer to layer.
World richWorld(int layerCount, int objectsPerLayer) {
    World world;
    for (int l = 0; l < layerCount; ++l) {
        const Guid id = world.addLayer(world.layers.root_id, {0});
        for (int o = 0; o < objectsPerLayer; ++o) {
            const ObjectId object = world.addObject("o");
            world.addAnimationSetting(object);
            world.layers.layers.insertObjId(object, id);
        }
        Layer& layer = world.layer(id);
        for (Frame f = 3 + l; f < 300; f += 7 + l % 5) {
            auto& section = layer.sections[f];
            section.interval.interpolation = static_cast<GeneralInterpolatorType>((f + l) % 4);
            section.key.label = domain::LayerFrame::Label(std::in_place_index<1>, static_cast<std::uint8_t>(f % 3));
            if (f % 2 == 0) section.key.velocities[DataId(Guid::generateGuid())] = {1.0f, 2.0f};
        }
        CyclesEditor(layer).createCycle(40 + 10 * l, 60 + 10 * l, l % 2 == 1);
        layer.normalizeSections(world.topology);
        for (auto& [f, section] : layer.sections) {
            for (auto& [rank, values] : section.key.settingsValues) values[0] = static_cast<std::byte>(f + rank);
        }
    }
    return world;
}

TEST(MergedLayer, EqualOnOneAndSixteenThreads) {
    const World world = richWorld(6, 3);
    const Viewer viewer(world.layers);
    const auto ids = viewer.allLayerIds();
    Layer serial;
    {
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        serial = viewer.mergedLayer(world.topology, ids, true);
    }
    Layer parallel;
    tbb::task_arena sixteen(16);
    sixteen.execute([&] { parallel = viewer.mergedLayer(world.topology, ids, true); });
    ASSERT_GT(serial.sections.size(), 50u);
    expectSameLayer(serial, parallel);
}

}  // namespace
