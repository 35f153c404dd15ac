#include "domain/scene/interpolation/inter_frame_apply.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/detail/inter_frame_kernels.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/model/data.h"
#include "scenecore/interpolation/inter_frame_fixture.h"

namespace {

using namespace domain::scene::interpolation;
using namespace inter_frame_test;
using domain::GeneralInterpolatorType;
using domain::scene::model::Animation_frames;
using domain::scene::model::Data;
using domain::scene::model::values;

constexpr float kUnset = -1000.f;

Animation_frames make_frames(int count) {
    Animation_frames frames(static_cast<std::size_t>(count));
    for (auto& frame : frames) {
        values<float>(frame).assign(1, kUnset);
        values<int>(frame).assign(1, -1);
        values<bool>(frame).assign(1, false);
    }
    return frames;
}

float& f_at(Animation_frames& frames, int i) {
    return values<float>(frames[static_cast<std::size_t>(i)])[0];
}
int& i_at(Animation_frames& frames, int i) {
    return values<int>(frames[static_cast<std::size_t>(i)])[0];
}
bool b_at(Animation_frames& frames, int i) {
    return values<bool>(frames[static_cast<std::size_t>(i)])[0];
}
void set_b(Animation_frames& frames, int i, bool v) {
    values<bool>(frames[static_cast<std::size_t>(i)])[0] = v;
}

// An interpolation node over keys [first, last] of the layer's keys (or of cycle) whose ends
// arrive and leave flat.
Inter_frame_node node_of(int first, int last, int cycle = -1) {
    Inter_frame_node n;
    n.data = 0;
    n.layer = 0;
    n.cycle = cycle;
    n.first_key = first;
    n.last_key = last;
    n.targets = {0};
    n.left_kind = n.right_kind = static_cast<std::uint8_t>(Type::STEP);
    return n;
}

const User_tangents kNoTangents;

TEST(EasedTimeTest, DefaultWeightsLeaveTheTimeUnchanged) {
    for (const auto& [k0, k1] : {std::pair{0, 10}, std::pair{-6, 4}, std::pair{10, 20}, std::pair{3, 1000}}) {
        const detail::Easing e{detail::kDefaultOutWeight, detail::kDefaultInWeight, k0, k1};
        for (float t = float(k0); t <= float(k1); t += 0.37f) EXPECT_EQ(detail::eased_time(t, e), t);
    }
    const detail::Easing slow_start{0.1f, detail::kDefaultInWeight, 0, 10};
    EXPECT_LT(detail::eased_time(2.f, slow_start), 2.f);
    EXPECT_EQ(detail::eased_time(0.f, slow_start), 0.f);
    EXPECT_EQ(detail::eased_time(10.f, slow_start), 10.f);
}

TEST(InterFrameApplyTest, DefaultWeightsWriteTheFramesAtTheirOwnTimesInBothAppliers) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames frames = make_frames(11);
    f_at(frames, 0) = 0.f;
    f_at(frames, 10) = 10.f;
    const Data data = data_of(2);
    apply_inter_frame(0, data, node_of(0, 1), layout, kNoTangents, frames);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f_at(frames, i), float(i));
    EXPECT_EQ(f_at(frames, 10), 10.f);

    Animation_frames destination = make_frames(11);
    const Zoom zoom{0, 11, 11, &linear_zoom_fn, false};
    apply_inter_frame(0, data, node_of(0, 1), layout, kNoTangents, frames, zoom, destination);
    // The zoom's own arithmetic may move a frame's source time off the whole frame; the
    // easing adds nothing to it.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f_at(destination, i), detail::linear_value(zoom_value_inverse(float(i), zoom), 0, 10, 0.f, 10.f));
    EXPECT_EQ(f_at(destination, 10), kUnset);
}

TEST(InterFrameApplyTest, NonDefaultWeightsEaseTheSegment) {
    const Layout layout = layout_of({key(0, Type::LINEAR, 0.1f), key(10, Type::LINEAR)});
    Animation_frames frames = make_frames(11);
    f_at(frames, 0) = 0.f;
    f_at(frames, 10) = 10.f;
    apply_inter_frame(0, data_of(2), node_of(0, 1), layout, kNoTangents, frames);
    EXPECT_EQ(f_at(frames, 0), 0.f);
    for (int i = 1; i < 10; ++i) EXPECT_LT(f_at(frames, i), float(i)) << i;
}

TEST(InterFrameApplyTest, SegmentPastAPlainCyclePeriodWrapsToItsStart) {
    Cycle cycle;
    cycle.start = 0;
    cycle.end = 48;
    cycle.active_first = 0;
    cycle.active_end = 16;
    cycle.keys = {key(4, Type::LINEAR), key(10, Type::LINEAR)};
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Animation_frames frames = make_frames(16);
    f_at(frames, 10) = 10.f;
    f_at(frames, 4) = 20.f;
    apply_inter_frame(0, data_of(2), node_of(1, 0, 0), layout, kNoTangents, frames);
    for (int i = 10; i < 16; ++i) EXPECT_FLOAT_EQ(f_at(frames, i), float(i)) << i;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(f_at(frames, i), float(i + 16)) << i;
    EXPECT_EQ(f_at(frames, 4), 20.f);

    const auto first_part = detail::easing_weights_cyclic(layout.layers[0].keys, layout.layers[0].cycles, 10, 16);
    EXPECT_EQ(first_part.k0, 10);
    EXPECT_EQ(first_part.k1, 20);
    const auto wrapped_part = detail::easing_weights_cyclic(layout.layers[0].keys, layout.layers[0].cycles, 0, 4);
    EXPECT_EQ(wrapped_part.k0, -6);
    EXPECT_EQ(wrapped_part.k1, 4);
}

TEST(InterFrameApplyTest, SegmentBeyondTheBoundsIsShiftedDown) {
    Animation_frames frames = make_frames(8);
    int calls = 0;
    const Frame_applier<float> record = [&](int a, int b, const Interpolant<float>& f) {
        ++calls;
        EXPECT_EQ(a, 2);
        EXPECT_EQ(b, 4);
        float out = 0.f;
        f(2.f, out);
        EXPECT_EQ(out, 12.f);
    };
    const Segment_applier<float> apply(0, 10, record);
    apply(12, 14, [](float t, float& out) { out = t; });
    EXPECT_EQ(calls, 1);
}

TEST(InterFrameApplyTest, PlainLayerTakesTheLastSegmentsInWeightFromTheFirstKey) {
    const std::vector<Key> keys{key(0, Type::LINEAR, 0.2f, 0.9f), key(10, Type::LINEAR, 0.4f, 0.5f)};
    const auto e = detail::easing_weights_plain(keys, {}, 10, 15);
    EXPECT_EQ(e.w_out, 0.4f);
    EXPECT_EQ(e.w_in, 0.9f);
    const auto inner = detail::easing_weights_plain(keys, {}, 0, 10);
    EXPECT_EQ(inner.w_out, 0.2f);
    EXPECT_EQ(inner.w_in, 0.5f);
}

TEST(InterFrameApplyTest, NodeWithoutTargetsDoesNothing) {
    Inter_frame_node node = node_of(0, 1);
    node.targets.clear();
    node.copy = 1;
    node.sources = {0};
    Animation_frames frames = make_frames(2);
    const Layout empty;
    apply_inter_frame(0, data_of(2), node, empty, kNoTangents, frames);
    EXPECT_EQ(f_at(frames, 0), kUnset);
}

TEST(InterFrameApplyTest, CopyNodeInAnOffsetCycleSkipsTheFirstSource) {
    Cycle cycle;
    cycle.active_first = 4;
    cycle.active_end = 12;
    cycle.end = 30;
    cycle.keys = {key(4, Type::LINEAR), key(12, Type::LINEAR)};
    cycle.offset = std::make_shared<Offset>();
    cycle.offset->base_positions.assign(1, Eigen::Vector3f::Zero());
    cycle.offset->position_deltas.assign(1, Eigen::Vector3f::Zero());
    cycle.offset->rotation_deltas.assign(1, Eigen::Quaternionf::Identity());
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Inter_frame_node node = node_of(-1, -1, 0);
    node.copy = 1;
    node.offset_index = 0;
    node.sources = {4, 10, 11};
    node.targets = {20, 21};
    Animation_frames frames = make_frames(22);
    f_at(frames, 4) = 4.f;
    f_at(frames, 10) = 10.f;
    f_at(frames, 11) = 11.f;
    apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames);
    EXPECT_EQ(f_at(frames, 20), 10.f);
    EXPECT_EQ(f_at(frames, 21), 11.f);

    node.offset_index = 1;
    EXPECT_THROW(apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames), std::out_of_range);
}

TEST(InterFrameApplyTest, PlainCopyPairsSourcesAndTargets) {
    const Layout layout = layout_of({key(0, Type::LINEAR)});
    Inter_frame_node node = node_of(-1, -1);
    node.copy = 1;
    node.sources = {1, 2, 3};
    node.targets = {5, 6};
    Animation_frames frames = make_frames(8);
    i_at(frames, 1) = 7;
    i_at(frames, 2) = 8;
    apply_inter_frame(0, data_of(1), node, layout, kNoTangents, frames);
    EXPECT_EQ(i_at(frames, 5), 7);
    EXPECT_EQ(i_at(frames, 6), 8);
    EXPECT_EQ(i_at(frames, 7), -1);
}

TEST(KeyDerivativeTest, EndDerivativeByNeighbourKind) {
    struct Case {
        Type kind;
        float expected;
    };
    // Neighbour at frame 0 (value 1), end sample at 10 (value 5), far sample at 20 (value 9).
    for (const auto& c : {Case{Type::LINEAR, 0.4f}, Case{Type::BEZIER, 0.4f}, Case{Type::CLAMPED_BEZIER, 0.4f},
                          Case{Type::STEP, 0.f}}) {
        EXPECT_FLOAT_EQ(detail::eval_derivative(c.kind, 20, 10, 0, 9.f, 5.f, 1.f), c.expected);
    }
    // Not collinear: the chord from the neighbour skips the end sample.
    EXPECT_FLOAT_EQ(detail::eval_derivative(Type::BEZIER, 20, 10, 0, 13.f, 5.f, 1.f), 0.6f);
    EXPECT_FLOAT_EQ(detail::eval_derivative(Type::LINEAR, 20, 10, 0, 13.f, 5.f, 1.f), 0.4f);
}

TEST(KeyDerivativeTest, LinearNeighbourGivesTheStartSlopeOfANode) {
    // A BEZIER node from key 1 to key 2 whose previous key (frame 0) starts a LINEAR segment.
    const Layout layout =
        layout_of({key(0, Type::LINEAR), key(10, Type::LOW_AMPLITUDE_BEZIER), key(20, Type::LOW_AMPLITUDE_BEZIER)});
    Animation_frames frames = make_frames(21);
    f_at(frames, 0) = 1.f;
    f_at(frames, 10) = 5.f;
    f_at(frames, 20) = 9.f;
    Inter_frame_node node = node_of(1, 2);
    node.left_kind = static_cast<std::uint8_t>(Type::LINEAR);
    node.left_frame = 0;
    node.right_frame = 20;
    apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames);
    // d_start 0.4 and d_end 0 over the rise of 4 in 10 frames.
    const auto h = detail::Hermite::make(10, 20, 5.f, 9.f, 0.4f, 0.f);
    for (int i = 10; i < 20; ++i) EXPECT_FLOAT_EQ(f_at(frames, i), h(float(i))) << i;
}

struct Group {
    float ds;
    float de;
    int first;
    int end;
};

std::vector<Group> groups_of(const detail::Samples& samples, float d_start = 0.f, float d_end = 0.f) {
    std::vector<Group> out;
    detail::group_by_derivatives(d_start, d_end, samples, [&](float ds, float de, int first, int end) {
        out.push_back({ds, de, first, end});
    });
    return out;
}

TEST(KeyDerivativeTest, OneSidedUserTangentSplitsTheGroups) {
    const std::pair<Tangent_value, Tangent_value> incoming{2.f, std::monostate{}};
    const std::pair<Tangent_value, Tangent_value> vector_tangent{Eigen::Vector3f(1, 2, 3), Eigen::Vector3f(1, 2, 3)};
    detail::Samples samples{{0, 10, 20, 30}, {0.f, 10.f, 0.f, 10.f}, {nullptr, nullptr, nullptr, nullptr}};

    auto one = groups_of(samples, 0.5f, -0.5f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].ds, 0.5f);
    EXPECT_EQ(one[0].de, -0.5f);
    EXPECT_EQ(one[0].end, 4);

    samples.tangents[2] = &incoming;
    const auto two = groups_of(samples);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].first, 0);
    EXPECT_EQ(two[0].end, 3);
    EXPECT_EQ(two[0].de, 2.f);
    EXPECT_EQ(two[1].first, 2);
    EXPECT_EQ(two[1].end, 4);
    EXPECT_EQ(two[1].ds, 0.f);  // (10 − 10) / (30 − 10)

    samples.tangents[2] = &vector_tangent;
    EXPECT_EQ(groups_of(samples).size(), 1u);

    const detail::Samples single{{5}, {1.f}, {nullptr}};
    EXPECT_TRUE(groups_of(single).empty());
}

TEST(InterpolantTest, LinearRuleEqualsStdLerpBitForBit) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-100.f, 100.f);
    std::uniform_int_distribution<int> frame(-50, 50);
    for (int i = 0; i < 20000; ++i) {
        const int t0 = frame(rng);
        const int t1 = t0 + 1 + i % 17;
        const float t = float(t0) + (float(t1 - t0) + 4.f) * float(i % 101) / 100.f - 2.f;
        const float y0 = i % 7 == 0 ? 0.f : value(rng);
        const float y1 = value(rng);
        const float s = (t - float(t0)) / float(t1 - t0);
        const float expected = std::lerp(y0, y1, s);
        const float got = detail::linear_value(t, t0, t1, y0, y1);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected));
    }
}

TEST(InterpolantTest, LinearCases) {
    struct Case {
        float t;
        int t0, t1;
        float y0, y1, expected;
    };
    for (const auto& c : {Case{5.f, 0, 10, 2.f, 4.f, 3.f}, Case{10.f, 0, 10, 2.f, 4.f, 4.f},
                          Case{2.5f, 0, 10, -1.f, 3.f, 0.f}, Case{15.f, 0, 10, 1.f, 2.f, 2.5f}})
        EXPECT_EQ(detail::linear_value(c.t, c.t0, c.t1, c.y0, c.y1), c.expected) << c.t;
}

TEST(InterpolantTest, HermiteThroughAStraightLineHasNoCurvature) {
    const auto h = detail::Hermite::make(0, 10, 0.f, 10.f, 1.f, 1.f);
    EXPECT_EQ(h.c2, 0.f);
    EXPECT_EQ(h.c3, 0.f);
}

// A float node over keys with the given frames, values and types; returns the frames.
Animation_frames run_float_node(const std::vector<int>& key_frames, const std::vector<float>& key_values, Type type,
                                int count, std::uint8_t forced = 5) {
    std::vector<Key> keys;
    for (int f : key_frames) keys.push_back(key(f, type));
    const Layout layout = layout_of(keys);
    Animation_frames frames = make_frames(count);
    for (std::size_t i = 0; i < key_frames.size(); ++i) f_at(frames, key_frames[i]) = key_values[i];
    Inter_frame_node node = node_of(0, static_cast<int>(key_frames.size()) - 1);
    node.left_frame = key_frames.front();
    node.right_frame = key_frames.back();
    node.forced_type = forced;
    apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames);
    return frames;
}

TEST(InterpolantTest, StepHoldsTheKeyValue) {
    auto frames = run_float_node({0, 4}, {5.f, 9.f}, Type::STEP, 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f_at(frames, i), 5.f);
    EXPECT_EQ(f_at(frames, 4), 9.f);
}

TEST(InterpolantTest, LowAmplitudeBezierPeaksAtItsKey) {
    auto frames = run_float_node({0, 10, 20}, {0.f, 10.f, 0.f}, Type::LOW_AMPLITUDE_BEZIER, 22);
    EXPECT_EQ(f_at(frames, 10), 10.f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(f_at(frames, i), 0.f) << i;
        EXPECT_LE(f_at(frames, i), 10.f) << i;
    }
    EXPECT_EQ(f_at(frames, 20), 0.f);
    EXPECT_EQ(f_at(frames, 21), kUnset);
}

TEST(InterpolantTest, ForcedLinearOverBezierKeys) {
    auto frames = run_float_node({0, 10}, {0.f, 20.f}, Type::BEZIER, 11, static_cast<std::uint8_t>(Type::LINEAR));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f_at(frames, i), 2.f * float(i));
}

TEST(InterpolantTest, FixedKeysKeepEveryStoredFrame) {
    std::vector<Key> keys{key(10, Type::FIXED), key(14, Type::STEP)};
    const Layout layout = layout_of(keys);
    Animation_frames frames = make_frames(15);
    const float stored[] = {1.f, 4.f, -2.f, 3.f, 0.5f};
    for (int i = 0; i < 5; ++i) f_at(frames, 10 + i) = stored[i];
    Inter_frame_node node = node_of(0, 1);
    node.left_frame = 9;
    node.right_frame = 14;
    node.left_kind = node.right_kind = static_cast<std::uint8_t>(Type::BEZIER);
    f_at(frames, 9) = 0.f;
    apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f_at(frames, 10 + i), stored[i]);
}

TEST(InterpolantTest, ClampedBezierDoesNotOvershootWhereBezierDoes) {
    const std::vector<int> at{0, 2, 10, 12, 20};
    const std::vector<float> v{0.f, 10.f, 10.5f, 11.f, 30.f};
    auto bezier = run_float_node(at, v, Type::BEZIER, 21);
    auto clamped = run_float_node(at, v, Type::CLAMPED_BEZIER, 21);
    bool overshoot = false;
    for (int i = 1; i < 20; ++i) {
        overshoot = overshoot || f_at(bezier, i) < f_at(bezier, i - 1);
        EXPECT_GE(f_at(clamped, i), f_at(clamped, i - 1)) << i;
    }
    EXPECT_TRUE(overshoot);
}

TEST(InterpolantTest, BezierNodeMatchesScipyClampedSpline) {
    const std::vector<int> at{0, 10, 20, 30};
    const std::vector<float> v{0.f, 10.f, 0.f, 10.f};
    auto frames = run_float_node(at, v, Type::BEZIER, 31);
    const std::string command = std::string(VK_PYTHON) +
                                " -c \"from scipy.interpolate import CubicSpline as C; "
                                "c=C([0,10,20,30],[0,10,0,10],bc_type=((1,0),(1,0))); "
                                "print(' '.join(repr(float(c(i))) for i in range(30)))\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    for (int i = 0; i < 30; ++i) {
        double expected = 0;
        ASSERT_EQ(std::fscanf(pipe.get(), "%lf", &expected), 1);
        EXPECT_NEAR(f_at(frames, i), expected, 1e-4) << i;
    }
}

TEST(InterpolantTest, BrokenUserTangentMakesACorner) {
    const Layout layout = layout_of({key(0, Type::BEZIER), key(10, Type::BEZIER), key(20, Type::BEZIER)});
    Animation_frames frames = make_frames(21);
    f_at(frames, 0) = 0.f;
    f_at(frames, 10) = 10.f;
    f_at(frames, 20) = 0.f;
    User_tangents tangents;
    tangents[{0, 10}] = {1.f, -1.f};
    Inter_frame_node node = node_of(0, 2);
    node.left_frame = 0;
    node.right_frame = 20;
    apply_inter_frame(0, data_of(2), node, layout, tangents, frames);
    EXPECT_EQ(f_at(frames, 10), 10.f);
    EXPECT_NEAR(f_at(frames, 10) - f_at(frames, 9), 1.f, 0.2f);
    EXPECT_NEAR(f_at(frames, 11) - f_at(frames, 10), -1.f, 0.2f);
}

TEST(DiscreteValuesTest, BoolHoldsEachKeyUpToTheNext) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(5, Type::BEZIER), key(9, Type::LINEAR)});
    Animation_frames frames = make_frames(12);
    set_b(frames, 0, true);
    set_b(frames, 5, false);
    set_b(frames, 9, true);
    set_b(frames, 10, true);
    Inter_frame_node node = node_of(0, 2);
    node.left_frame = 0;
    node.right_frame = 9;
    apply_inter_frame(0, data_of(0), node, layout, kNoTangents, frames);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(b_at(frames, i)) << i;
    for (int i = 5; i < 9; ++i) EXPECT_FALSE(b_at(frames, i)) << i;
    EXPECT_TRUE(b_at(frames, 9));
}

TEST(DiscreteValuesTest, IntStepsInALinearInterval) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(6, Type::LINEAR)});
    Animation_frames frames = make_frames(7);
    i_at(frames, 0) = 3;
    i_at(frames, 6) = 9;
    Inter_frame_node node = node_of(0, 1);
    node.left_frame = 0;
    node.right_frame = 6;
    apply_inter_frame(0, data_of(1), node, layout, kNoTangents, frames);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(i_at(frames, i), 3);
    EXPECT_EQ(i_at(frames, 6), 9);
}

TEST(DiscreteValuesTest, WrappingNodeInAPlainCycle) {
    Cycle cycle;
    cycle.end = 36;
    cycle.active_first = 0;
    cycle.active_end = 12;
    cycle.keys = {key(2, Type::STEP), key(8, Type::STEP)};
    const Layout layout = layout_of({key(0, Type::STEP)}, {cycle});
    Animation_frames frames = make_frames(12);
    i_at(frames, 8) = 42;
    i_at(frames, 2) = 7;
    Inter_frame_node node = node_of(1, 0, 0);
    node.left_frame = 8;
    node.right_frame = 14;
    apply_inter_frame(0, data_of(1), node, layout, kNoTangents, frames);
    for (int i : {8, 9, 10, 11, 0, 1}) EXPECT_EQ(i_at(frames, i), 42) << i;
    for (int i = 3; i < 8; ++i) EXPECT_EQ(i_at(frames, i), -1) << i;
    EXPECT_EQ(i_at(frames, 2), 7);
}

TEST(DiscreteValuesTest, StretchOfFixedKeysRoundsSourceTimesToHundredths) {
    const Layout layout = layout_of({key(0, Type::FIXED), key(10, Type::STEP)});
    Animation_frames source = make_frames(11);
    for (int i = 0; i <= 10; ++i) set_b(source, i, i == 5);
    // Destination frame 1249 shows source time 4.996, which rounds to 5.
    Animation_frames destination = make_frames(2501);
    const Zoom zoom{0, 11, 2501, &linear_zoom_fn, false};
    ASSERT_NEAR(zoom_value_inverse(1249.f, zoom), 4.996f, 1e-4f);
    Inter_frame_node node = node_of(0, 1);
    node.left_frame = 0;
    node.right_frame = 10;
    apply_inter_frame(0, data_of(0), node, layout, kNoTangents, source, zoom, destination);
    EXPECT_TRUE(b_at(destination, 1249));
    EXPECT_FALSE(b_at(destination, 1248));
    EXPECT_TRUE(b_at(destination, 1250));
}

TEST(DiscreteValuesTest, StretchSkipsAWrappingStepNodeWithoutTargets) {
    Cycle cycle;
    cycle.end = 24;
    cycle.active_end = 12;
    cycle.keys = {key(2, Type::STEP), key(8, Type::STEP)};
    const Layout layout = layout_of({key(0, Type::STEP)}, {cycle});
    Animation_frames source = make_frames(12);
    i_at(source, 8) = 5;
    Animation_frames destination = make_frames(12);
    Inter_frame_node node = node_of(1, 0, 0);
    node.targets.clear();
    node.left_frame = 8;
    node.right_frame = 14;
    const Zoom zoom{0, 12, 12, &linear_zoom_fn, false};
    apply_inter_frame(0, data_of(1), node, layout, kNoTangents, source, zoom, destination);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i_at(destination, i), -1);
}

TEST(InterFrameApplyTest, FrameOutsideTheAnimationThrows) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames frames = make_frames(5);
    EXPECT_THROW(apply_inter_frame(0, data_of(2), node_of(0, 1), layout, kNoTangents, frames), std::out_of_range);
    Inter_frame_node bad_layer = node_of(0, 1);
    bad_layer.layer = 3;
    EXPECT_THROW(apply_inter_frame(0, data_of(2), bad_layer, layout, kNoTangents, frames), std::out_of_range);
}

TEST(InterFrameApplyTest, OneKeyCycleNodeSpansAWholePeriod) {
    Cycle cycle;
    cycle.end = 24;
    cycle.active_end = 8;
    cycle.keys = {key(3, Type::LINEAR)};
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Animation_frames frames = make_frames(8);
    f_at(frames, 3) = 2.f;
    apply_inter_frame(0, data_of(2), node_of(0, 0, 0), layout, kNoTangents, frames);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f_at(frames, i), 2.f) << i;
}

TEST(InterFrameApplyTest, OffsetCycleReadsTheNeighbourInTheFirstRepetition) {
    // Keys at 4, 6, 8 and the repeated first key at 12: the bounds are [4, 13). The neighbour
    // before the node lies before lo, so it is the key before the repeated one (frame 8) one
    // period earlier, read in the first repetition.
    Cycle cycle;
    cycle.active_first = 4;
    cycle.active_end = 12;
    cycle.end = 40;
    for (int f : {4, 6, 8, 12}) cycle.keys.push_back(key(f, Type::LOW_AMPLITUDE_BEZIER));
    cycle.offset = std::make_shared<Offset>();
    cycle.offset->base_positions.assign(1, Eigen::Vector3f::Zero());
    cycle.offset->position_deltas.assign(1, Eigen::Vector3f::Zero());
    cycle.offset->rotation_deltas.assign(1, Eigen::Quaternionf::Identity());
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Animation_frames frames = make_frames(14);
    f_at(frames, 4) = 0.f;
    f_at(frames, 6) = 3.f;
    f_at(frames, 8) = 5.f;
    f_at(frames, 12) = 0.f;
    Inter_frame_node node = node_of(0, 1, 0);
    node.offset_index = 0;
    node.left_kind = node.right_kind = static_cast<std::uint8_t>(Type::BEZIER);
    node.left_frame = 0;
    node.right_frame = 8;
    apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames);
    const float d_start = (5.f - 3.f) / (0.f - 6.f);
    const float d_end = (5.f - 0.f) / (8.f - 4.f);
    const auto h = detail::Hermite::make(4, 6, 0.f, 3.f, d_start, d_end);
    for (int i = 4; i < 6; ++i) EXPECT_FLOAT_EQ(f_at(frames, i), h(float(i))) << i;

    node.offset_index = 2;
    EXPECT_THROW(apply_inter_frame(0, data_of(2), node, layout, kNoTangents, frames), std::out_of_range);
}

TEST(InterFrameApplyTest, AlignedEndsKeepTheFirstSourceTimeOfAZoomFromFrameZero) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames source = make_frames(11);
    f_at(source, 0) = 0.f;
    f_at(source, 10) = 10.f;
    Animation_frames plain = make_frames(21);
    Animation_frames aligned = make_frames(21);
    Zoom zoom{0, 11, 21, &linear_zoom_fn, false};
    apply_inter_frame(0, data_of(2), node_of(0, 1), layout, kNoTangents, source, zoom, plain);
    zoom.stretch_flag = true;
    apply_inter_frame(0, data_of(2), node_of(0, 1), layout, kNoTangents, source, zoom, aligned);
    EXPECT_EQ(f_at(aligned, 0), 0.f);
    for (int j = 0; j < 20; ++j) EXPECT_NEAR(f_at(aligned, j), f_at(plain, j), 1e-5f) << j;
}

TEST(InterFrameApplyDeathTest, NodeWithoutMethodStops) {
    const detail::Samples samples{{0, 10}, {0.f, 1.f}, {nullptr, nullptr}};
    const Frame_applier<float> none = [](int, int, const Interpolant<float>&) {};
    const Segment_applier<float> apply(0, 10, none);
    EXPECT_DEATH(detail::interpolate(0.f, 0.f, samples, {Type::NONE}, apply, false), "");
    EXPECT_DEATH(detail::eval_derivative(Type::NONE, 0, 1, 2, 0.f, 0.f, 0.f), "");
}

}  // namespace
