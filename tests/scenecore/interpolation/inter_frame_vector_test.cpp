#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/detail/component_frame_node.h"
#include "domain/scene/interpolation/detail/inter_frame_kernels.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/model/data.h"
#include "scenecore/interpolation/inter_frame_fixture.h"
#include "support/python_reference.h"

namespace {

using namespace domain::scene::interpolation;
using namespace inter_frame_test;
using domain::GeneralInterpolatorType;
using domain::scene::model::Animation_frames;
using domain::scene::model::Data;
using domain::scene::model::values;
using Eigen::Quaternionf;
using Eigen::Vector3f;

constexpr float kUnset = -1000.f;
constexpr float kPi = std::numbers::pi_v<float>;

Animation_frames make_frames(int count) {
    Animation_frames frames(static_cast<std::size_t>(count));
    for (auto& frame : frames) {
        values<float>(frame).assign(3, kUnset);
        values<Vector3f>(frame).assign(1, Vector3f::Constant(kUnset));
        values<math::Rotation>(frame).assign(1, math::Rotation(Vector3f(Vector3f::Constant(kUnset))));
    }
    return frames;
}

float& f_at(Animation_frames& frames, int i, int rank = 0) {
    return values<float>(frames[static_cast<std::size_t>(i)])[static_cast<std::size_t>(rank)];
}
Vector3f& v_at(Animation_frames& frames, int i) {
    return values<Vector3f>(frames[static_cast<std::size_t>(i)])[0];
}
math::Rotation& r_at(Animation_frames& frames, int i) {
    return values<math::Rotation>(frames[static_cast<std::size_t>(i)])[0];
}

const User_tangents kNoTangents;

// Each component of a vector (and each angle of a rotation) is a float track with that
// component's keys, bit for bit, for every interpolator type.
TEST(VectorInterpolationTest, EachComponentIsTheFloatTrackOfItsKeys) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-5.f, 5.f);
    for (const Type type :
         {Type::BEZIER, Type::CLAMPED_BEZIER, Type::LOW_AMPLITUDE_BEZIER, Type::LINEAR, Type::STEP, Type::FIXED}) {
        const std::vector<int> key_frames{0, 4, 10, 13, 20, 30};
        std::vector<Key> keys;
        for (const int f : key_frames) keys.push_back(key(f, type));
        if (type == Type::FIXED)
            for (int f = 5; f < 10; ++f) keys.insert(keys.begin() + (f - 3), key(f, Type::FIXED));
        const Layout layout = layout_of(keys);
        Animation_frames frames = make_frames(31);
        for (const Key& k : keys) {
            const Vector3f v(value(random), value(random), value(random));
            v_at(frames, k.frame) = v;
            r_at(frames, k.frame) = math::Rotation(v);
            for (int c = 0; c < 3; ++c) f_at(frames, k.frame, c) = v[c];
        }
        const int last = static_cast<int>(keys.size()) - 2;
        const Inter_frame_node node = node_of(1, last, Type::BEZIER, 0, Type::LINEAR, 30);
        apply_inter_frame(0, data_of(3), node, layout, kNoTangents, frames);
        apply_inter_frame(0, data_of(5), node, layout, kNoTangents, frames);
        for (int c = 0; c < 3; ++c) apply_inter_frame(c, data_of(2), node, layout, kNoTangents, frames);
        for (int i = 0; i <= 30; ++i) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(v_at(frames, i)[c], f_at(frames, i, c)) << int(type) << " frame " << i << " c " << c;
                EXPECT_EQ(r_at(frames, i).angles()[c], f_at(frames, i, c)) << int(type) << " frame " << i;
            }
        }
    }
}

TEST(VectorInterpolationTest, TangentsCountOnlyAsTheirOwnType) {
    const Layout layout = layout_of({key(0, Type::BEZIER), key(10, Type::BEZIER), key(20, Type::BEZIER)});
    const auto run = [&](const User_tangents& tangents) {
        Animation_frames frames = make_frames(21);
        v_at(frames, 0) = Vector3f(0, 1, 2);
        v_at(frames, 10) = Vector3f(3, -1, 0);
        v_at(frames, 20) = Vector3f(1, 1, 1);
        apply_inter_frame(0, data_of(3), node_of(0, 2, Type::STEP, 0, Type::STEP, 20), layout, tangents, frames);
        std::vector<Vector3f> out;
        for (int i = 0; i <= 20; ++i) out.push_back(v_at(frames, i));
        return out;
    };
    const auto plain = run(kNoTangents);
    User_tangents floats;
    floats[{0, 10}] = {Tangent_value(1.f), Tangent_value(1.f)};
    EXPECT_EQ(run(floats), plain);
    User_tangents vectors;
    vectors[{0, 10}] = {Tangent_value(Vector3f(1, 0, 0)), Tangent_value(Vector3f(1, 0, 0))};
    const auto tangent = run(vectors);
    EXPECT_NE(tangent, plain);
    // The x component follows the float track carrying the tangent's x component.
    Animation_frames floats_frames = make_frames(21);
    f_at(floats_frames, 0) = 0;
    f_at(floats_frames, 10) = 3;
    f_at(floats_frames, 20) = 1;
    User_tangents float_tangent;
    float_tangent[{0, 10}] = {Tangent_value(1.f), Tangent_value(1.f)};
    apply_inter_frame(0, data_of(2), node_of(0, 2, Type::STEP, 0, Type::STEP, 20), layout, float_tangent,
                      floats_frames);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(tangent[static_cast<std::size_t>(i)].x(), f_at(floats_frames, i)) << i;
}

Offset offset_of(Vector3f pivot, Vector3f translation, Quaternionf rotation, Offset_mask mask) {
    Offset o;
    o.base_positions = {pivot};
    o.position_deltas = {translation};
    o.rotation_deltas = {rotation};
    o.offset_mask = mask;
    return o;
}

Vector3f vector_offset(const Offset& o, const Vector3f& p, int from, int to, int period = 10) {
    Animation_frames frames = make_frames(std::max(from, 0) + 1);
    v_at(frames, from) = p;
    const Value_view<Vector3f, const Animation_frames> view(frames, 0);
    return detail::offset_apply(from, to, period, 0, o, data_of(3), view, std::type_identity<Vector3f>{});
}

TEST(VectorInterpolationTest, RigidOffsetStepOncePerRepetition) {
    const Quaternionf quarter(0.70710677f, 0.f, 0.f, 0.70710677f);
    const Offset o = offset_of({1, 0, 0}, {0, 0, 1}, quarter, 3);
    struct Case {
        int to;
        Vector3f expected;
    };
    for (const auto& c : {Case{15, {1, 1, 1}}, Case{25, {0, 0, 2}}, Case{-5, {1, -1, -1}}, Case{14, {2, 0, 0}}}) {
        const Vector3f r = vector_offset(o, {2, 0, 0}, 5, c.to);
        EXPECT_TRUE(r.isApprox(c.expected, 1e-5f) || (r - c.expected).norm() < 1e-5f) << c.to << ": " << r.transpose();
    }
    const Offset position_only = offset_of({1, 0, 0}, {0, 0, 1}, quarter, 1);
    EXPECT_EQ(vector_offset(position_only, {2, 0, 0}, 5, 35), Vector3f(2, 0, 3));
    EXPECT_EQ(vector_offset(position_only, {2, 0, 0}, 5, -25), Vector3f(2, 0, -3));
    EXPECT_EQ(vector_offset(offset_of({1, 0, 0}, {0, 0, 1}, quarter, 0), {2, 0, 0}, 5, 95), Vector3f(2, 0, 0));
    EXPECT_EQ(vector_offset(offset_of({1, 0, 0}, {0, 0, 1}, quarter, 2), {2, 0, 0}, 5, 95), Vector3f(2, 0, 0));

    Offset missing = position_only;
    missing.rotation_deltas.clear();
    missing.offset_mask = 0;
    EXPECT_THROW(vector_offset(missing, {2, 0, 0}, 5, 15), std::out_of_range);
}

TEST(VectorInterpolationTest, StepsForwardThenBackReturnToTheStart) {
    const Quaternionf q = Quaternionf(Eigen::AngleAxisf(0.7f, Vector3f(1, 2, 3).normalized()));
    const Offset o = offset_of({0.5f, -1, 2}, {0.3f, 0.2f, -0.4f}, q, 3);
    for (int n = 1; n <= 4; ++n) {
        const Vector3f start(1.5f, 2.f, -0.5f);
        const Vector3f forward = vector_offset(o, start, 0, 10 * n);
        Animation_frames frames = make_frames(10 * n + 1);
        v_at(frames, 10 * n) = forward;
        const Value_view<Vector3f, const Animation_frames> view(frames, 0);
        const Vector3f back =
            detail::offset_apply(10 * n, 0, 10, 0, o, data_of(3), view, std::type_identity<Vector3f>{});
        EXPECT_LT((back - start).norm(), 1e-5f) << n;
    }
}

TEST(VectorInterpolationTest, CopyInAnOffsetCycleCarriesTheValue) {
    Cycle cycle;
    cycle.active_first = 0;
    cycle.active_end = 10;
    cycle.end = 30;
    cycle.keys = {key(0, Type::LINEAR), key(9, Type::LINEAR)};
    cycle.offset = std::make_shared<Offset>(offset_of({0, 0, 0}, {1, 2, 3}, Quaternionf::Identity(), 1));
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Inter_frame_node node;
    node.layer = 0;
    node.cycle = 0;
    node.copy = 1;
    node.offset_index = 0;
    node.sources = {0, 3, 4};
    node.targets = {23, 14};
    Animation_frames frames = make_frames(30);
    v_at(frames, 3) = Vector3f(1, 1, 1);
    v_at(frames, 4) = Vector3f(0, 0, 0);
    apply_inter_frame(0, data_of(3), node, layout, kNoTangents, frames);
    EXPECT_EQ(v_at(frames, 23), Vector3f(3, 5, 7));
    EXPECT_EQ(v_at(frames, 14), Vector3f(1, 2, 3));
}

TEST(EulerInterpolationTest, LinearJoinsTheStoredAnglesThroughZero) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames frames = make_frames(11);
    r_at(frames, 0) = math::Rotation(Vector3f(3.f, 0, 0));
    r_at(frames, 10) = math::Rotation(Vector3f(-3.f, 0, 0));
    apply_inter_frame(0, data_of(5), node_of(0, 1, Type::STEP, 0, Type::STEP, 10), layout, kNoTangents, frames);
    EXPECT_EQ(r_at(frames, 5).angles(), Vector3f(0, 0, 0));
    EXPECT_EQ(r_at(frames, 10).angles(), Vector3f(-3.f, 0, 0));
}

math::Rotation rotation_offset(const Data& data, Quaternionf q, Vector3f source, int to) {
    const Offset o = offset_of({0, 0, 0}, {0, 0, 0}, q, 3);
    Animation_frames frames = make_frames(6);
    r_at(frames, 5) = math::Rotation(source);
    const Value_view<math::Rotation, const Animation_frames> view(frames, 0);
    return detail::offset_apply(5, to, 10, 0, o, data, view, std::type_identity<math::Rotation>{});
}

// The offset results against SciPy's matrices of the expected rotations ('XYZ' intrinsic is
// the stored convention), and the triples the rule gives.
TEST(EulerInterpolationTest, RotationOffsetMatchesScipy) {
    Data plain = data_of(5);
    plain.lerpMode = Data::Lerp_mode::Empty;
    Data filtered = data_of(5);
    filtered.lerpMode = Data::Lerp_mode::Linear;
    filtered.applyEulerFilter = true;
    const Quaternionf quarter(Eigen::AngleAxisf(kPi / 2, Vector3f::UnitZ()));
    struct Case {
        math::Rotation result;
        Vector3f expected_rotation;  // Euler angles of the expected rotation
    };
    const std::vector<Case> cases{
        {rotation_offset(plain, quarter, {0, 0, 0}, 25), {0, 0, kPi}},
        {rotation_offset(plain, quarter, {0, 0, 0}, -5), {0, 0, -kPi / 2}},
        {rotation_offset(plain, Quaternionf::Identity(), {4.f, 0, 0}, 15), {4.f, 0, 0}},
        {rotation_offset(filtered, Quaternionf::Identity(), {4.f, 0, 0}, 15), {4.f, 0, 0}},
        {rotation_offset(plain, Quaternionf::Identity(), {-0.5f, 0, 0}, 15), {-0.5f, 0, 0}},
        {rotation_offset(filtered, Quaternionf::Identity(), {-0.5f, 0, 0}, 15), {-0.5f, 0, 0}},
    };
    std::vector<double> input;
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i) input.push_back(c.expected_rotation[i]);
    const auto out = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.spatial.transform import Rotation as R\n"
        "v=np.loadtxt(sys.argv[1]).reshape(-1,3)\n"
        "for r in v:\n"
        "  print(' '.join('%.9f'%x for x in R.from_euler('XYZ', r).as_matrix().ravel()))\n",
        input);
    ASSERT_EQ(out.size(), cases.size() * 9);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Eigen::Matrix3f m = cases[k].result.toRotationMatrix();
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(m(i / 3, i % 3), out[9 * k + i], 1e-5) << k << " " << i;
    }
    // Two quarter turns: a half turn about Z; one back: the inverse quarter turn.
    EXPECT_NEAR(std::abs(cases[0].result.angles().z()), kPi, 1e-5f);
    EXPECT_NEAR(cases[1].result.angles().z(), -kPi / 2, 1e-5f);
    // Without the filter the canonical triple; with it the stored angles come back.
    EXPECT_NEAR(cases[2].result.angles().x(), 4.f - kPi, 1e-5f);
    EXPECT_NEAR(std::abs(cases[2].result.angles().y()), kPi, 1e-5f);
    EXPECT_NEAR(std::abs(cases[2].result.angles().z()), kPi, 1e-5f);
    EXPECT_LT((cases[3].result.angles() - Vector3f(4.f, 0, 0)).norm(), 1e-5f);
    EXPECT_NEAR(cases[4].result.angles().x(), kPi - 0.5f, 1e-5f);
    EXPECT_LT((cases[5].result.angles() - Vector3f(-0.5f, 0, 0)).norm(), 1e-5f);
}

TEST(EulerInterpolationTest, PositionOnlyOffsetRepeatsTheStoredAngles) {
    const Offset o = offset_of({0, 0, 0}, {1, 1, 1}, Quaternionf(Eigen::AngleAxisf(1.f, Vector3f::UnitX())), 1);
    Animation_frames frames = make_frames(6);
    r_at(frames, 5) = math::Rotation(Vector3f(4.f, 5.f, 6.f));
    const Value_view<math::Rotation, const Animation_frames> view(frames, 0);
    EXPECT_EQ(detail::offset_apply(5, 45, 10, 0, o, data_of(5), view, std::type_identity<math::Rotation>{}).angles(),
              Vector3f(4.f, 5.f, 6.f));
}

// NumPy's fmod keeps the sign of its first operand, as the unwrapping rule does.
TEST(PeriodicTrackTest, UnwrapsWithinHalfAPeriod) {
    const std::vector<std::vector<float>> cases{{350, 10}, {10, 350, 20}, {0, 180},
                                                {0, -180}, {5},           {0, 900, -725, 3.5f}};
    std::vector<double> input;
    for (const auto& c : cases) {
        input.push_back(static_cast<double>(c.size()));
        for (const float v : c) input.push_back(v);
    }
    const auto out = vk_test::runPython(
        "import sys, numpy as np\n"
        "v=list(np.loadtxt(sys.argv[1]).astype(np.float32))\n"
        "P=np.float32(360)\n"
        "while v:\n"
        "  n=int(v.pop(0)); x=v[:n]; del v[:n]\n"
        "  for i in range(1,n):\n"
        "    d=np.float32(x[i]-x[i-1]); s=np.float32(0 if d==0 else (-1 if np.signbit(d) else 1))\n"
        "    h=np.float32(P*s*np.float32(0.5))\n"
        "    x[i]=np.float32(np.float32(x[i-1]-h)+np.fmod(np.float32(d+h),P))\n"
        "  print(' '.join('%.9g'%e for e in x))\n",
        input);
    std::size_t at = 0;
    for (auto c : cases) {
        detail::unwrap_periodic(c, 360.f);
        for (const float v : c) EXPECT_EQ(v, static_cast<float>(out.at(at++)));
    }
    std::vector<float> turn{0, 180};
    detail::unwrap_periodic(turn, 360.f);
    EXPECT_EQ(turn, (std::vector<float>{0, -180}));
    std::vector<float> back{0, -180};
    detail::unwrap_periodic(back, 360.f);
    EXPECT_EQ(back, (std::vector<float>{0, 180}));
    std::vector<float> three{10, 350, 20};
    detail::unwrap_periodic(three, 360.f);
    EXPECT_EQ(three, (std::vector<float>{10, -10, 20}));
}

TEST(PeriodicTrackTest, StretchRunsTheShortWayRoundAndLeavesTheSource) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames source = make_frames(11);
    f_at(source, 0) = 350.f;
    f_at(source, 10) = 10.f;
    Data data = data_of(2);
    data.period = 360.f;
    Inter_frame_node node = node_of(0, 1, Type::STEP, 0, Type::STEP, 10);
    node.sources = {0, 10};
    Animation_frames destination = make_frames(21);
    const Zoom zoom{0, 11, 21, &linear_zoom_fn, false};
    apply_inter_frame(0, data, node, layout, kNoTangents, source, zoom, destination);
    for (int j = 0; j < 20; ++j) {
        EXPECT_GE(f_at(destination, j), 350.f) << j;
        EXPECT_LE(f_at(destination, j), 370.f) << j;
    }
    EXPECT_NEAR(f_at(destination, 10), 360.f, 1e-3f);
    EXPECT_EQ(f_at(source, 10), 10.f);

    data.period.reset();
    apply_inter_frame(0, data, node, layout, kNoTangents, source, zoom, destination);
    EXPECT_NEAR(f_at(destination, 10), 180.f, 1e-3f);
}

TEST(PeriodicTrackTest, KeyFrameOutsideTheSourceStopsBeforeWriting) {
    const Layout layout = layout_of({key(0, Type::LINEAR), key(10, Type::LINEAR)});
    Animation_frames source = make_frames(11);
    Data data = data_of(2);
    data.period = 360.f;
    Inter_frame_node node = node_of(0, 1, Type::STEP, 0, Type::STEP, 10);
    node.sources = {0, 12};
    Animation_frames destination = make_frames(21);
    const Zoom zoom{0, 11, 21, &linear_zoom_fn, false};
    EXPECT_THROW(apply_inter_frame(0, data, node, layout, kNoTangents, source, zoom, destination), std::out_of_range);
    EXPECT_EQ(f_at(destination, 3), kUnset);
}

}  // namespace

namespace {

TEST(ZoomedCopyTest, CopiesTheZoomedSourceFramesOntoTheZoomedTargets) {
    Cycle cycle;
    cycle.start = 0;
    cycle.end = 30;
    cycle.active_first = 0;
    cycle.active_end = 10;
    cycle.keys = {key(0, Type::LINEAR), key(9, Type::LINEAR)};
    const Layout layout = layout_of({key(0, Type::LINEAR)}, {cycle});
    Inter_frame_node node;
    node.layer = 0;
    node.cycle = 0;
    node.copy = 1;
    node.sources = {3};
    node.targets = {13};
    // Every source frame x used here lands on 2x, to truncation.
    const Zoom zoom{0, 10, 19, &linear_zoom_fn, false};
    for (const float x : {0.f, 3.f, 4.f, 10.f}) ASSERT_EQ(std::trunc(zoom_value(x, zoom)), 2 * x);
    const auto run = [&](const Inter_frame_node& n, int count) {
        Animation_frames frames = make_frames(count);
        for (int i = 0; i < count; ++i) f_at(frames, i) = float(i);
        apply_copy_inter_frame(0, data_of(2), n, layout, zoom, frames);
        return frames;
    };
    Animation_frames frames = run(node, 30);
    for (int i = 0; i < 30; ++i) {
        const float expected = i == 26 ? 6.f : i == 27 ? 7.f : float(i);
        EXPECT_EQ(f_at(frames, i), expected) << i;
    }
    // Past the animation's end the copy is skipped, not clamped.
    frames = run(node, 27);
    EXPECT_EQ(f_at(frames, 26), 6.f);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(f_at(frames, i), float(i)) << i;

    Inter_frame_node interpolate = node;
    interpolate.copy = 0;
    frames = run(interpolate, 30);
    EXPECT_EQ(f_at(frames, 26), 26.f);

    // An offset cycle's first source is not used; a wrong offset row throws.
    Layout with_offset = layout;
    with_offset.layers[0].cycles[0].offset =
        std::make_shared<Offset>(offset_of({0, 0, 0}, {1, 0, 0}, Quaternionf::Identity(), 1));
    Inter_frame_node offset_node = node;
    offset_node.offset_index = 0;
    offset_node.sources = {1, 3};
    Animation_frames vectors = make_frames(30);
    for (int i = 0; i < 30; ++i) v_at(vectors, i) = Vector3f(float(i), 0, 0);
    apply_copy_inter_frame(0, data_of(3), offset_node, with_offset, zoom, vectors);
    EXPECT_EQ(v_at(vectors, 26), Vector3f(7, 0, 0));
    EXPECT_EQ(v_at(vectors, 27), Vector3f(8, 0, 0));
    EXPECT_EQ(v_at(vectors, 22), Vector3f(22, 0, 0));
    offset_node.offset_index = 1;
    EXPECT_THROW(apply_copy_inter_frame(0, data_of(3), offset_node, with_offset, zoom, vectors), std::out_of_range);
}

}  // namespace
