#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/detail/sphere_frame_node.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/model/data.h"
#include "rig_engine/interpolators/s3.h"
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
using Eigen::Vector4f;
namespace ri = rig_engine::interpolators;

Animation_frames make_frames(int count) {
    Animation_frames frames(static_cast<std::size_t>(count));
    for (auto& frame : frames) {
        values<Vector3f>(frame).assign(1, Vector3f::Zero());
        values<Quaternionf>(frame).assign(1, Quaternionf(0.f, 0.f, 0.f, 0.f));
    }
    return frames;
}

Vector3f& v_at(Animation_frames& frames, int i) {
    return values<Vector3f>(frames[static_cast<std::size_t>(i)])[0];
}
Quaternionf& q_at(Animation_frames& frames, int i) {
    return values<Quaternionf>(frames[static_cast<std::size_t>(i)])[0];
}

Data direction_data() {
    Data d;
    d.type = 3;
    d.mode = Data::Mode::Animation;
    d.lerpMode = Data::Lerp_mode::Spherical;
    return d;
}

Data quaternion_data() {
    Data d;
    d.type = 8;
    d.mode = Data::Mode::Animation;
    return d;
}

const User_tangents kNoTangents;

Quaternionf random_rotation(std::mt19937& random) {
    std::normal_distribution<float> g;
    return Quaternionf(Vector4f(g(random), g(random), g(random), g(random)).normalized());
}

TEST(DirectionInterpolationTest, UnitKeysGiveUnitDirectionsForEveryMethod) {
    const std::vector<int> key_frames{0, 6, 15, 20, 32};
    const std::vector<Vector3f> directions{Vector3f(1, 0, 0), Vector3f(0.6f, 0.8f, 0), Vector3f(0, 0.6f, 0.8f),
                                           Vector3f(-0.36f, 0.48f, 0.8f), Vector3f(0, 0, 1)};
    for (const Type type : {Type::BEZIER, Type::CLAMPED_BEZIER, Type::LOW_AMPLITUDE_BEZIER, Type::LINEAR}) {
        Animation_frames frames = make_frames(33);
        for (std::size_t k = 0; k < key_frames.size(); ++k) v_at(frames, key_frames[k]) = directions[k];
        apply_inter_frame(0, direction_data(), node_of(1, 3, Type::BEZIER, 0, Type::LINEAR, 32),
                          layout_of(key_frames, type), kNoTangents, frames);
        for (int i = 6; i <= 20; ++i) EXPECT_NEAR(v_at(frames, i).norm(), 1.f, 2e-6f) << int(type) << " " << i;
        EXPECT_LT((v_at(frames, 15) - directions[2]).norm(), 1e-5f) << int(type);
        EXPECT_LT((v_at(frames, 7) - directions[1]).norm(), 0.2f) << int(type);
    }
}

TEST(DirectionInterpolationTest, LinearCases) {
    struct Case {
        Vector3f a;
        Vector3f b;
        Vector3f half;  // NaN components: only checked for being perpendicular to both
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float r = std::sqrt(0.5f) * 1.5f;
    for (const auto& c : {Case{{1, 0, 0}, {0, 2, 0}, {r, r, 0}}, Case{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
                          Case{{1e-7f, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}}, Case{{0, 0, 1}, {0, 0, -1}, {nan, nan, nan}}}) {
        Animation_frames frames = make_frames(11);
        v_at(frames, 0) = c.a;
        v_at(frames, 10) = c.b;
        apply_inter_frame(0, direction_data(), node_of(0, 1, Type::STEP, 0, Type::STEP, 10),
                          layout_of({0, 10}, Type::LINEAR), kNoTangents, frames);
        const Vector3f half = v_at(frames, 5);
        if (std::isnan(c.half.x())) {
            EXPECT_NEAR(half.dot(c.a), 0.f, 1e-5f);
            EXPECT_NEAR(half.norm(), 1.f, 1e-5f);
        } else {
            EXPECT_LT((half - c.half).norm(), 1e-5f) << half.transpose();
        }
        if (c.a.norm() > 1e-6f) {
            EXPECT_EQ(v_at(frames, 0), c.a);
        }
    }
}

TEST(QuaternionInterpolationTest, LinearMatchesScipySlerpOnPositiveDots) {
    std::mt19937 random(5);
    std::vector<double> input;
    std::vector<Animation_frames> runs;
    while (runs.size() < 20) {
        const Quaternionf a = random_rotation(random);
        const Quaternionf b = random_rotation(random);
        if (a.dot(b) <= 0.05f) continue;
        Animation_frames frames = make_frames(11);
        q_at(frames, 0) = a;
        q_at(frames, 10) = b;
        apply_inter_frame(0, quaternion_data(), node_of(0, 1, Type::STEP, 0, Type::STEP, 10),
                          layout_of({0, 10}, Type::LINEAR), kNoTangents, frames);
        for (const auto& q : {a, b})
            for (int c = 0; c < 4; ++c) input.push_back(q.coeffs()[c]);
        runs.push_back(std::move(frames));
    }
    const auto out = vk_test::runPython(
        "import sys, numpy as np\n"
        "from scipy.spatial.transform import Rotation as R, Slerp\n"
        "v=np.loadtxt(sys.argv[1]).reshape(-1,8)\n"
        "for r in v:\n"
        "  s=Slerp([0,10],R.from_quat([r[0:4],r[4:8]]))(np.arange(10)).as_quat()\n"
        "  print(' '.join('%.9f'%x for x in s.ravel()))\n",
        input);
    ASSERT_EQ(out.size(), runs.size() * 40);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        for (int i = 0; i < 10; ++i) {
            const Eigen::Vector4d expected(out[40 * k + 4 * i], out[40 * k + 4 * i + 1], out[40 * k + 4 * i + 2],
                                           out[40 * k + 4 * i + 3]);
            const Eigen::Vector4d got = q_at(runs[k], i).coeffs().cast<double>();
            EXPECT_LT(std::min((got - expected).norm(), (got + expected).norm()), 3e-6) << k << " " << i;
        }
    }
}

TEST(QuaternionInterpolationTest, OppositeNeighboursAreNotSignAligned) {
    const Quaternionf q(Eigen::AngleAxisf(0.8f, Vector3f(1, 2, 0).normalized()));
    Animation_frames frames = make_frames(11);
    q_at(frames, 0) = q;
    q_at(frames, 10) = Quaternionf(-q.coeffs());
    apply_inter_frame(0, quaternion_data(), node_of(0, 1, Type::STEP, 0, Type::STEP, 10),
                      layout_of({0, 10}, Type::LINEAR), kNoTangents, frames);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(q_at(frames, i).coeffs(), q.coeffs()) << i;
    EXPECT_EQ(q_at(frames, 10).coeffs(), -q.coeffs());

    // A negative dot above the limit takes the longer arc: the middle is far from both.
    const Quaternionf far(Eigen::AngleAxisf(2.5f, Vector3f::UnitZ()));
    const Quaternionf start(Quaternionf::Identity());
    Animation_frames longer = make_frames(11);
    q_at(longer, 0) = start;
    q_at(longer, 10) = Quaternionf(-far.coeffs());
    apply_inter_frame(0, quaternion_data(), node_of(0, 1, Type::STEP, 0, Type::STEP, 10),
                      layout_of({0, 10}, Type::LINEAR), kNoTangents, longer);
    // Halfway along the arc of 2·acos(−0.315) rad the other way round: a turn of 1.891 rad about −z.
    const float half = std::acos(-std::cos(1.25f)) / 2;
    const Quaternionf expected(std::cos(half), 0.f, 0.f, -std::sin(half));
    EXPECT_LT((q_at(longer, 5).coeffs() - expected.coeffs()).norm(), 1e-5f) << q_at(longer, 5).coeffs().transpose();
}

TEST(QuaternionInterpolationTest, ClampedBezierEqualsBezierAndStaysOnTheSphere) {
    std::mt19937 random(11);
    const std::vector<int> key_frames{0, 5, 12, 20, 28, 35};
    std::vector<Quaternionf> keys;
    Quaternionf q = Quaternionf::Identity();
    for (std::size_t k = 0; k < key_frames.size(); ++k) {
        keys.push_back(q);
        q = (q * Quaternionf(Eigen::AngleAxisf(0.4f, random_rotation(random).vec().normalized()))).normalized();
    }
    std::vector<Animation_frames> runs;
    for (const Type type : {Type::BEZIER, Type::CLAMPED_BEZIER, Type::LOW_AMPLITUDE_BEZIER}) {
        Animation_frames frames = make_frames(36);
        for (std::size_t k = 0; k < key_frames.size(); ++k) q_at(frames, key_frames[k]) = keys[k];
        apply_inter_frame(0, quaternion_data(), node_of(1, 4, Type::BEZIER, 0, Type::CLAMPED_BEZIER, 35),
                          layout_of(key_frames, type), kNoTangents, frames);
        for (int i = 5; i <= 28; ++i) EXPECT_NEAR(q_at(frames, i).norm(), 1.f, 2e-6f) << int(type) << " " << i;
        for (std::size_t k = 1; k <= 3; ++k)
            EXPECT_LT((q_at(frames, key_frames[k]).coeffs() - keys[k].coeffs()).norm(), 2e-6f) << int(type);
        runs.push_back(std::move(frames));
    }
    for (int i = 0; i < 36; ++i) EXPECT_EQ(q_at(runs[0], i).coeffs(), q_at(runs[1], i).coeffs()) << i;
}

TEST(QuaternionInterpolationTest, ThreePointDerivativeWeightsTheNearerSide) {
    const Quaternionf a(Eigen::AngleAxisf(0.3f, Vector3f::UnitX()));
    const Quaternionf b(Eigen::AngleAxisf(0.1f, Vector3f::UnitY()));
    const Quaternionf c(Eigen::AngleAxisf(0.5f, Vector3f::UnitZ()));
    const Vector4f d = detail::eval_derivative(Type::BEZIER, 0, 1, 3, a, b, c);
    const Vector4f expected = 2.f / 3.f * (ri::log(b, a) / -1.f) + 1.f / 3.f * (ri::log(b, c) / 2.f);
    EXPECT_LT((d - expected).norm(), 1e-6f);
    EXPECT_EQ(detail::eval_derivative(Type::STEP, 0, 1, 3, a, b, c), Vector4f::Zero());
    EXPECT_LT((detail::eval_derivative(Type::LINEAR, 0, 1, 3, a, b, c) - ri::log(b, c) / 2.f).norm(), 1e-7f);
}

// Two-sample groups: the Bezier segment and the Catmull-Rom segment with both virtual
// samples leave the first sample with ds and reach the last with de.
TEST(QuaternionInterpolationTest, TwoSampleGroupsFollowTheirEndDerivatives) {
    const Quaternionf a = Quaternionf::Identity();
    const Quaternionf b(Eigen::AngleAxisf(0.6f, Vector3f(1, 1, 0).normalized()));
    const Vector4f ds(0.02f, -0.01f, 0.03f, 0.f);
    const Vector4f de_flat(0.01f, 0.04f, 0.f, 0.f);
    const Vector4f de = de_flat - b.coeffs() * de_flat.dot(b.coeffs());
    for (const Type type : {Type::BEZIER, Type::LOW_AMPLITUDE_BEZIER}) {
        detail::Sphere_samples<Quaternionf> s;
        s.frames = {0, 10};
        s.values = {a, b};
        s.tangents = {nullptr, nullptr};
        std::vector<Interpolant<Quaternionf>> recorded;
        const Frame_applier<Quaternionf> record = [&](int, int, const Interpolant<Quaternionf>& f) {
            recorded.push_back(f);
        };
        const Segment_applier<Quaternionf> apply(0, 100, record);
        detail::interpolate(ds, de, s, {type}, apply, false);
        ASSERT_EQ(recorded.size(), 1u);
        const auto at = [&](float t) {
            Quaternionf out;
            recorded[0](t, out);
            return Vector4f(out.coeffs());
        };
        const float h = 1e-2f;
        EXPECT_LT(((at(h) - at(0.f)) / h - ds).norm(), 0.05f * ds.norm()) << int(type);
        EXPECT_LT(((at(10.f) - at(10.f - h)) / h - de).norm(), 0.05f * de.norm())
            << int(type) << ": " << ((at(10.f) - at(10.f - h)) / h).transpose() << " vs " << de.transpose();
        EXPECT_LT((at(0.f) - a.coeffs()).norm(), 1e-6f);
        EXPECT_LT((at(10.f) - b.coeffs()).norm(), 1e-6f);
    }
}

// A key whose neighbour has its direction stops there under CLAMPED_BEZIER; BEZIER swings
// past it.
TEST(DirectionInterpolationTest, ClampedKeysNextToTheSameDirectionHold) {
    const Vector3f a = Vector3f(1, 0.2f, 0).normalized();
    const Vector3f b(0, 0, 1);
    std::vector<float> deviation;
    for (const Type type : {Type::CLAMPED_BEZIER, Type::BEZIER}) {
        Animation_frames frames = make_frames(21);
        v_at(frames, 0) = a;
        v_at(frames, 10) = a;
        v_at(frames, 20) = b;
        apply_inter_frame(0, direction_data(), node_of(0, 2, Type::STEP, 0, Type::STEP, 20),
                          layout_of({0, 10, 20}, type), kNoTangents, frames);
        float worst = 0.f;
        for (int i = 1; i < 10; ++i) worst = std::max(worst, (v_at(frames, i) - a).norm());
        deviation.push_back(worst);
    }
    EXPECT_LT(deviation[0], 1e-5f);
    EXPECT_GT(deviation[1], 1e-3f);
}

TEST(DirectionInterpolationTest, OffsetTurnsOncePerRepetitionAndOnlyWithTheRotationBit) {
    const Eigen::Quaternionf quarter(Eigen::AngleAxisf(std::numbers::pi_v<float> / 2, Vector3f::UnitZ()));
    Offset offset;
    offset.base_positions = {Vector3f(5, 5, 5)};
    offset.position_deltas = {Vector3f(1, 2, 3)};
    offset.rotation_deltas = {quarter};
    Animation_frames frames = make_frames(40);
    v_at(frames, 35) = Vector3f(1, 0, 0);
    const Value_view<Vector3f, const Animation_frames> view(frames, 0);
    const auto carried = [&](int to) {
        return detail::offset_apply(35, to, 10, 0, offset, direction_data(), view, std::type_identity<detail::S2>{});
    };
    offset.offset_mask = 3;
    EXPECT_LT((carried(65) - Vector3f(0, -1, 0)).norm(), 1e-6f);
    EXPECT_LT((carried(5) - Vector3f(0, 1, 0)).norm(), 1e-6f);
    EXPECT_LT((carried(44) - Vector3f(1, 0, 0)).norm(), 1e-6f);
    offset.offset_mask = 1;
    EXPECT_EQ(carried(65), Vector3f(1, 0, 0));
    offset.rotation_deltas.clear();
    EXPECT_THROW(carried(65), std::out_of_range);
}

}  // namespace
