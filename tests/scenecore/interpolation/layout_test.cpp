#include "domain/scene/interpolation/layout.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace {

using namespace domain::scene;
using domain::GeneralInterpolatorType;
using domain::LayerFrame;
using interpolation::Key;
using T = GeneralInterpolatorType;

struct SectionSpec {
    int frame;
    T type;
    LayerFrame::IKFKType key_ik_fk = LayerFrame::IKFKType::GLOBAL;
    LayerFrame::IKFKType interval_ik_fk = LayerFrame::IKFKType::GLOBAL;
};

layers::Layer makeLayer(const std::vector<SectionSpec>& sections) {
    layers::Layer layer;
    layer.header.id = Guid::generateGuid();
    for (const auto& s : sections) {
        layers::layer::Section section;
        section.interval.interpolation = s.type;
        section.key.common.ik_fk = s.key_ik_fk;
        section.interval.common.ik_fk = s.interval_ik_fk;
        layer.sections[static_cast<layers::Frame>(s.frame)] = section;
    }
    return layer;
}

std::vector<int> frames(const std::vector<Key>& keys) {
    std::vector<int> result;
    for (const auto& k : keys) result.push_back(k.frame);
    return result;
}

TEST(InterpolationLayout, SingleStepKeyIsFirstAndLast) {
    const auto layer = interpolation::generate_layer(makeLayer({{0, T::STEP}}));
    ASSERT_EQ(layer.keys.size(), 1u);
    const Key& key = layer.keys[0];
    EXPECT_TRUE(key.is_first);
    EXPECT_TRUE(key.is_last);
    EXPECT_EQ(key.interpolation, T::STEP);
    EXPECT_EQ(key.effective_interpolation, T::STEP);
    EXPECT_EQ(key.quasi_interpolation, T::STEP);
    EXPECT_EQ(interpolation::get_bounds(layer), std::make_pair(0, 1));
}

TEST(InterpolationLayout, KeyBeforeAdjacentKeyIsFixedAndQuasiBezier) {
    const auto layer = interpolation::generate_layer(makeLayer({{0, T::STEP}, {10, T::BEZIER}, {11, T::LINEAR}}));
    const Key& key = layer.keys[1];
    EXPECT_EQ(key.interpolation, T::BEZIER);
    EXPECT_EQ(key.effective_interpolation, T::FIXED);
    EXPECT_EQ(key.quasi_interpolation, T::BEZIER);
    EXPECT_EQ(layer.keys[2].effective_interpolation, T::LINEAR);
    EXPECT_FLOAT_EQ(key.left_weight, 1.f - layers::kDefaultVelocityWeight);
    EXPECT_EQ(key.right_weight, layers::kDefaultVelocityWeight);
}

TEST(InterpolationLayout, CycleZoneReplacesItsKeysByMarkers) {
    auto source =
        makeLayer({{0, T::LINEAR}, {20, T::BEZIER}, {25, T::BEZIER}, {30, T::LINEAR}, {39, T::BEZIER}, {50, T::STEP}});
    layers::Cycle cycle;
    cycle.first_active_frame_index = 20;
    cycle.last_active_frame_index = 29;
    cycle.right_inactive_frame_index = 39;
    cycle.following_interval.interpolation = T::AI;
    cycle.following_interval.common.ik_fk = LayerFrame::IKFKType::LOCAL;
    source.cycles.push_back(cycle);
    const auto layer = interpolation::generate_layer(source);
    EXPECT_EQ(frames(layer.keys), (std::vector<int>{0, 20, 39, 50}));
    const Key& open = layer.keys[1];
    EXPECT_EQ(open.interpolation, interpolation::kCycleMarker);
    EXPECT_EQ(open.effective_interpolation, interpolation::kCycleMarker);
    EXPECT_FALSE(open.cycle_end);
    EXPECT_FALSE(open.is_first);
    const Key& close = layer.keys[2];
    EXPECT_EQ(close.interpolation, T::AI);
    EXPECT_EQ(close.effective_interpolation, T::AI);
    EXPECT_EQ(close.key_ik_fk, LayerFrame::IKFKType::LOCAL);
    EXPECT_TRUE(close.cycle_end);
    EXPECT_FALSE(close.is_last);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(close.left_weight), 0x3F2AAAABu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(close.right_weight), 0x3EAAAAAAu);
    ASSERT_EQ(layer.cycles.size(), 1u);
    const auto& c = layer.cycles[0];
    EXPECT_EQ(std::make_tuple(c.start, c.end, c.active_first, c.active_end), std::make_tuple(20, 40, 20, 30));
    EXPECT_EQ(frames(c.keys), (std::vector<int>{20, 25}));
}

TEST(InterpolationLayout, CycleWrappingOntoAdjacentFrame) {
    struct Case {
        bool offset;
        T last_effective;
        std::vector<int> key_frames;
    };
    for (const Case& test : {Case{false, T::FIXED, {20, 29}}, Case{true, T::BEZIER, {20, 29, 30}}}) {
        auto source = makeLayer({{0, T::STEP}, {20, T::BEZIER}, {29, T::BEZIER}});
        layers::Cycle cycle;
        cycle.first_active_frame_index = 20;
        cycle.last_active_frame_index = 29;
        if (test.offset) cycle.offset = std::make_shared<interpolation::Offset>();
        source.cycles.push_back(cycle);
        const auto layer = interpolation::generate_layer(source);
        const auto& keys = layer.cycles.at(0).keys;
        SCOPED_TRACE(test.offset);
        EXPECT_EQ(frames(keys), test.key_frames);
        EXPECT_EQ(keys[1].effective_interpolation, test.last_effective);
        EXPECT_EQ(keys[1].quasi_interpolation, T::BEZIER);
        EXPECT_TRUE(keys[1].is_last);
        EXPECT_TRUE(keys[0].is_first);
        if (test.offset) {
            EXPECT_TRUE(keys[2].is_first);
            EXPECT_EQ(layer.cycles[0].offset, source.cycles[0].offset);
        }
    }
}

TEST(InterpolationLayout, CutCells) {
    using K = LayerFrame::IKFKType;
    auto source = makeLayer({{0, T::LINEAR, K::LOCAL, K::GLOBAL_ROTATION},
                             {10, T::FIXED, K::GLOBAL, K::LOCAL},
                             {20, T::BEZIER, K::GLOBAL, K::GLOBAL},
                             {30, T::STEP}});
    layers::Cycle cycle;
    cycle.first_active_frame_index = 20;
    cycle.last_active_frame_index = 29;
    cycle.right_inactive_frame_index = 69;
    source.cycles.push_back(cycle);
    // The cycle's keys are the sections inside the active part: 20 only.
    source.sections.erase(30);
    source.sections[70] = {};
    interpolation::Layout layout;
    layout.layers.push_back(interpolation::generate_layer(source));
    struct Case {
        int frame;
        interpolation::Cell cell;
    };
    const Case cases[] = {
        {0, {1, 0, 2, 1}},                // on a key: the key's own kinematics
        {5, {2, 0, 2, 0}},                // between keys under LINEAR
        {15, {1, 0, 4, 1}},               // under FIXED: a key frame with the interval's kinematics
        {20, {0, 0, 0, 1}},               // the cycle's first key
        {20 + 3 * 10 + 2, {0, 0, 0, 0}},  // repeats frame 22
        {22, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(interpolation::generate_cut(c.frame, layout).at(0), c.cell);
    }
}

struct BoundsCase {
    std::string name;
    std::vector<SectionSpec> sections;
    std::pair<int, int> bounds;
    std::vector<int> kept;
};

class ApplyBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ApplyBounds, KeepsTheKeysTheSplinesNeed) {
    const auto& c = GetParam();
    const auto layer = interpolation::generate_layer(makeLayer(c.sections));
    const auto cut = interpolation::apply_bounds(layer, c.bounds);
    EXPECT_EQ(frames(cut.keys), c.kept);
    EXPECT_EQ(cut.id, layer.id);
    EXPECT_EQ(cut.keys.back().effective_interpolation, layer.keys.back().effective_interpolation);
}

INSTANTIATE_TEST_SUITE_P(
    InterpolationLayout, ApplyBounds,
    ::testing::Values(
        BoundsCase{"BezierGroupWidened",
                   {{0, T::BEZIER}, {10, T::BEZIER}, {20, T::BEZIER}, {30, T::BEZIER}, {40, T::BEZIER}},
                   {15, 25},
                   {0, 10, 20, 30, 40}},
        BoundsCase{"LinearNotWidened",
                   {{0, T::LINEAR}, {10, T::LINEAR}, {20, T::LINEAR}, {30, T::LINEAR}},
                   {12, 25},
                   {10, 20, 30}},
        BoundsCase{
            "BezierAmongLinear",
            {{0, T::LINEAR}, {10, T::LINEAR}, {20, T::BEZIER}, {30, T::BEZIER}, {40, T::LINEAR}, {50, T::LINEAR}},
            {25, 28},
            {10, 20, 30, 40, 50}},
        BoundsCase{"AfterEveryKey", {{0, T::LINEAR}, {10, T::LINEAR}}, {20, 30}, {10}},
        BoundsCase{"BeforeEveryKey", {{10, T::LINEAR}, {20, T::LINEAR}}, {0, 5}, {10}}),
    [](const auto& info) { return info.param.name; });

TEST(InterpolationLayout, ApplyBoundsMovesAFixedFirstKeyToTheCut) {
    const auto layer = interpolation::generate_layer(makeLayer({{0, T::FIXED}, {20, T::LINEAR}, {30, T::STEP}}));
    const auto cut = interpolation::apply_bounds(layer, std::make_pair(12, 25));
    ASSERT_EQ(frames(cut.keys), (std::vector<int>{12, 20, 30}));
    EXPECT_FALSE(cut.keys[0].is_first);
    // The second key at or before the cut's start pulls the first key to the frame before it.
    const auto late = interpolation::apply_bounds(
        interpolation::generate_layer(makeLayer({{0, T::FIXED}, {10, T::BEZIER}, {20, T::BEZIER}, {30, T::STEP}})),
        std::make_pair(12, 25));
    EXPECT_EQ(frames(late.keys), (std::vector<int>{9, 10, 20, 30}));
}

TEST(InterpolationLayout, ApplyBoundsWithoutBoundsKeepsTheInput) {
    const auto layer = interpolation::generate_layer(makeLayer({{0, T::BEZIER}, {5, T::LINEAR}, {9, T::STEP}}));
    EXPECT_EQ(interpolation::apply_bounds(layer, std::nullopt), layer);
    interpolation::Layout layout;
    layout.layers = {layer};
    layout.frames = {0, 10};
    layout.object_layers = {0, 0};
    EXPECT_EQ(interpolation::apply_bounds(layout, std::nullopt), layout);
}

TEST(InterpolationLayout, LayoutMapsObjectsAndRejectsUnknownOnes) {
    model::Topology topology;
    const common::GenericId<model::ModelObject> a(Guid::generateGuid()), b(Guid::generateGuid());
    topology.objects().insert({a, "A", "Joint"});
    topology.objects().insert({b, "B", "Joint"});
    layers::Layers all;
    auto first = makeLayer({{0, T::STEP}, {10, T::STEP}});
    auto second = makeLayer({{-0, T::STEP}, {40, T::STEP}});
    second.obj_ids.insert(b);
    all.layers.insert(first);
    all.layers.insert(second);
    const auto layout = interpolation::generate_layout(all, topology);
    ASSERT_EQ(layout.layers.size(), 2u);
    const int secondIndex = layout.layers[0].id == second.header.id ? 0 : 1;
    EXPECT_EQ(layout.object_layers, (std::vector<int>{0, secondIndex}));
    EXPECT_EQ(layout.frames, std::make_pair(0, 41));

    auto stray = makeLayer({{0, T::STEP}});
    const common::GenericId<model::ModelObject> unknown(Guid::generateGuid());
    stray.obj_ids.insert(unknown);
    all.layers.insert(stray);
    try {
        interpolation::generate_layout(all, topology);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "id not found: " + to_string(unknown));
    }
}

TEST(InterpolationLayout, DatasPerLayerListsAnimationDataOnly) {
    model::Topology topology;
    const common::GenericId<model::ModelObject> a(Guid::generateGuid());
    topology.objects().insert({a, "A", "Joint"});
    model::Data data;
    data.id = common::GenericId<model::Data>(Guid::generateGuid());
    data.objectId = a;
    data.mode = model::Data::Mode::Static;
    topology.data().insert(data);
    auto layer = makeLayer({{0, T::STEP}});
    layer.obj_ids.insert(a);
    EXPECT_TRUE(datas_per_layer(topology, layer).empty());
    data.id = common::GenericId<model::Data>(Guid::generateGuid());
    data.mode = model::Data::Mode::Animation;
    topology.data().insert(data);
    EXPECT_EQ(datas_per_layer(topology, layer), (std::vector<common::GenericId<model::Data>>{data.id}));
}

}  // namespace
