#include "rig_engine/equilibrate/constraint/rotation_limits.h"

#include <cmath>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"
#include "scenecore/support/skeleton_island.h"
#include "support/python_reference.h"

namespace {

namespace st = rig_engine::articulated_skeleton::system_types;
namespace rl = st::rotation_limits;
namespace sk = vk_test::skeleton;
using Eigen::AngleAxisd;
using Eigen::Quaterniond;
using Eigen::Vector3d;

Quaterniond randomRotation(std::mt19937& random) {
    std::normal_distribution<double> normal;
    return Quaterniond(Eigen::Vector4d(normal(random), normal(random), normal(random), normal(random)).normalized());
}

TEST(RotationLimits, EulerAnglesMatchSciPy) {
    std::mt19937 random(5);
    std::vector<double> input;
    std::vector<Vector3d> ours;
    while (ours.size() < 300) {
        const Quaterniond q = randomRotation(random);
        const Vector3d angles = rl::euler_zyx(q.toRotationMatrix());
        if (std::abs(std::abs(angles[1]) - M_PI / 2) < 0.05) continue;  // off gimbal
        ours.push_back(angles);
        input.insert(input.end(), {q.x(), q.y(), q.z(), q.w()});
    }
    const auto reference = vk_test::runPython(R"(
import sys
import numpy as np
from scipy.spatial.transform import Rotation
v = np.array([float(x) for x in open(sys.argv[1]).read().split()]).reshape(-1, 4)
print(' '.join(repr(float(x)) for x in Rotation.from_quat(v).as_euler('ZYX').ravel()))
)",
                                              input);
    ASSERT_EQ(reference.size(), 3 * ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_LT((ours[i] - Vector3d(reference[3 * i], reference[3 * i + 1], reference[3 * i + 2])).norm(), 1e-9);
    }
}

TEST(RotationLimits, ProjectionIntervals) {
    struct Case {
        double theta, lo, hi, expected;
    };
    const Case cases[] = {
        {2.5, -0.5, 0.5, 0.5},   {-2.5, -0.5, 0.5, -0.5}, {3.0, -0.5, 0.5, 0.5},
        {0.2, -0.5, 0.5, 0.2},   {-0.6, -0.5, 0.5, -0.5}, {0.6, -0.5, 0.5, 0.5},
        {3.0, -M_PI, M_PI, 3.0}, {1.0, 0.3, 0.3, 0.3},    {1.0, 0.5, -0.5, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(rl::project_angle(c.theta, c.lo, c.hi), c.expected, 1e-12)
            << c.theta << " in [" << c.lo << ", " << c.hi << "]";
    }
}

TEST(RotationLimits, TheSolutionWithTheSmallerAnglesIsLimited) {
    const Quaterniond y(AngleAxisd(2.5, Vector3d::UnitY()));
    const Vector3d angles = rl::euler_zyx(y.toRotationMatrix());
    EXPECT_NEAR(std::abs(angles[0]), M_PI, 1e-12);
    EXPECT_NEAR(angles[1], M_PI - 2.5, 1e-12);
    // The y limit sees 2.5 and brings it to 0.5: a violation of 2 radians.
    const Vector3d free(-4, -4, -4);
    const auto projection =
        rl::solve_angular_constraint_euler(Quaterniond::Identity(), y, Quaterniond::Identity(), Quaterniond::Identity(),
                                           Vector3d(-4, -0.5, -4), Vector3d(4, 0.5, 4));
    EXPECT_NEAR(projection.violation, 2.0, 1e-12);
    EXPECT_LT(st::rotation_error(projection.correction * y, Quaterniond(AngleAxisd(0.5, Vector3d::UnitY()))), 1e-12);
    // At gimbal with free limits nothing changes.
    const Quaterniond gimbal(AngleAxisd(0.3, Vector3d::UnitZ()) * AngleAxisd(M_PI / 2, Vector3d::UnitY()) *
                             AngleAxisd(0.2, Vector3d::UnitX()));
    const auto none = rl::solve_angular_constraint_euler(Quaterniond::Identity(), gimbal, Quaterniond::Identity(),
                                                         Quaterniond::Identity(), free, -free);
    EXPECT_LT(none.violation, 1e-7);
    EXPECT_LT(st::rotation_error(none.correction, Quaterniond::Identity()), 1e-7);
}

TEST(RotationLimits, RelaxationBringsAViolatedJointInsideItsLimits) {
    sk::Builder b;
    b.bones({Vector3d(0, 0, 0), Vector3d(0, 0, 1)}, Vector3d::UnitX(), 0.5);
    b.bones({Vector3d(0, 0, 1), Vector3d(0, 0.6, 1.8)}, Vector3d::UnitX(), 0.5);
    st::Rotation_limits_constraint limit;
    limit.parent_frame = st::Index<st::Frame>{0};
    limit.child_frame = st::Index<st::Frame>{1};
    limit.min_angles = Vector3d(-0.2, -0.2, -0.2);
    limit.max_angles = Vector3d(0.2, 0.2, 0.2);
    limit.affects_parent = true;
    b.system.constraints.rotation_limits_constraints.push_back(limit);
    auto island = sk::finish(b, 1.0, {0});
    const auto& c = island.system.constraints.rotation_limits_constraints[0];
    const auto& binding = island.system.bindings.rotation_limits_constraints[0];
    EXPECT_EQ(binding.pair_points.size(), 5u);  // origin 0 is pinned
    EXPECT_GT(
        st::Rotation_limits_constraint::evaluate_error(island.system, c, binding, st::Error_evaluation_mode::movable)
            .second,
        0.3);
    rig_engine::articulated_skeleton::Equilibrate_settings settings;
    rig_engine::linearized_relaxation(island.system, settings);
    const auto [translation, rotation] = sk::max_errors(island.system);
    EXPECT_LE(rotation, settings.global_rotation_error);
    EXPECT_LE(translation, settings.global_translation_error);
}

// Frames 0 … 4 along +Z with lengths 1, 2, 3, 4, 5, third points on +X.
struct TwistRun {
    sk::Builder b;
    TwistRun() {
        b.bones({Vector3d(0, 0, 0), Vector3d(0, 0, 1), Vector3d(0, 0, 3), Vector3d(0, 0, 6), Vector3d(0, 0, 10),
                 Vector3d(0, 0, 15)},
                Vector3d::UnitX(), 1.0);
        st::Additional_twist twist;
        for (int f = 0; f < 5; ++f) twist.frames.push_back(st::Index<st::Frame>{f});
        b.system.constraints.additional_twists.push_back(twist);
    }
    double roll(const st::System& s, int f) {
        const auto& frame = s.constraints.frames[static_cast<std::size_t>(f)];
        const Vector3d side =
            s.points[static_cast<std::size_t>(frame.third_point)] - s.points[static_cast<std::size_t>(frame.origin)];
        return std::atan2(side.y(), side.x());
    }
    void turn(st::System& s, int f, double angle) {
        const auto& frame = s.constraints.frames[static_cast<std::size_t>(f)];
        auto& third = s.points[static_cast<std::size_t>(frame.third_point)];
        const Vector3d o = s.points[static_cast<std::size_t>(frame.origin)];
        third = o + AngleAxisd(angle, Vector3d::UnitZ()) * (third - o);
    }
};

TEST(AdditionalTwist, SpreadsTheEndTwistByLengthShares) {
    TwistRun t;
    auto island = sk::finish(t.b, 1.0, {});
    auto& s = island.system;
    const double theta = 0.6;
    t.turn(s, 4, theta);  // the reference (cached) pose is untwisted
    const auto& twist = s.constraints.additional_twists[0];
    st::Additional_twist::solve_linearized(s, twist, s.bindings.additional_twists[0], {});
    // Inner lengths 2, 3, 4 (S = 9): from the end, frame k gets (length_1 + … + length_k)/S.
    const double shares[] = {0.0, 2.0 / 9, 5.0 / 9, 1.0};
    for (int f = 0; f < 4; ++f) EXPECT_NEAR(t.roll(s, f), theta * shares[f], 1e-12) << f;
    // A frame whose origin may not move cuts the list and is not turned.
    TwistRun cut;
    auto island2 = sk::finish(cut.b, 1.0, {2});  // point 2: origin of frame 2
    auto& s2 = island2.system;
    cut.turn(s2, 4, theta);
    st::Additional_twist::solve_linearized(s2, s2.constraints.additional_twists[0], s2.bindings.additional_twists[0],
                                           {});
    EXPECT_NEAR(cut.roll(s2, 2), 0.0, 1e-12);
    EXPECT_NEAR(cut.roll(s2, 3), theta, 1e-12);
    EXPECT_NEAR(cut.roll(s2, 1), 0.0, 1e-12);
}

TEST(AdditionalTwist, RedistributesTheRunsTwistByCumulativeLength) {
    TwistRun t;
    auto island = sk::finish(t.b, 1.0, {});
    auto& s = island.system;
    auto twist = s.constraints.additional_twists[0];
    twist.smooth_inner = true;
    const double theta = 0.9;
    t.turn(s, 4, theta);
    st::Additional_twist::solve_linearized(s, twist, s.bindings.additional_twists[0], {});
    // Cumulative shares of the lengths before each frame, the last frame's not counted: W = 10.
    const double shares[] = {0.0, 1.0 / 10, 3.0 / 10, 6.0 / 10, 1.0};
    for (int f = 0; f < 5; ++f) EXPECT_NEAR(t.roll(s, f), theta * shares[f], 1e-12) << f;
}

// The child's origin driven from the parent's rotation: its value is the half-angle logarithm.
TEST(TransformationConstraint, RotationValuesAreHalfAngleLogarithmsAsSciPy) {
    std::mt19937 random(9);
    std::vector<double> input;
    std::vector<Vector3d> ours;
    while (ours.size() < 50) {
        const Quaterniond random_q = randomRotation(random);
        sk::Builder b;
        b.point(Vector3d::Zero());
        b.point(random_q * Vector3d::UnitZ());
        b.point(random_q * Vector3d::UnitX());
        b.frame(0, 1, 2);
        // The logarithm takes the frame's quaternion as it is: compared where its w ≥ 0.
        const Quaterniond q = st::frame_to_transform(b.system.constraints.frames[0], b.system).rotation;
        if (q.w() < 0) continue;
        b.bones({Vector3d(5, 0, 0), Vector3d(5, 0, 1)}, Vector3d::UnitX(), 1.0);
        st::Transformation_constraint t;
        t.parent_frame = st::Index<st::Frame>{0};
        t.child_frame = st::Index<st::Frame>{1};
        t.extrapolate = true;
        t.source_range_max = Vector3d::Ones();
        t.target_range_max = Vector3d::Ones();
        t.fill_axis_lists(1, 0);
        auto& s = b.system;
        st::Movable movable(s.points.size(), true);
        const auto binding = st::Transformation_constraint::make_binding(s.constraints, t, movable);
        st::Transformation_constraint::solve_linearized(s, t, binding, {});
        ours.push_back(s.points[3]);
        input.insert(input.end(), {q.x(), q.y(), q.z(), q.w()});
    }
    const auto reference = vk_test::runPython(R"(
import sys
import numpy as np
from scipy.spatial.transform import Rotation
v = np.array([float(x) for x in open(sys.argv[1]).read().split()]).reshape(-1, 4)
print(' '.join(repr(float(x)) for x in (Rotation.from_quat(v).as_rotvec() / 2).ravel()))
)",
                                              input);
    ASSERT_EQ(reference.size(), 3 * ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_LT((ours[i] - Vector3d(reference[3 * i], reference[3 * i + 1], reference[3 * i + 2])).norm(), 1e-9);
    }
}

// Parent frame 0 at (x, 0, 0), child frame 1 at (0, 0, 5): positions drive positions.
struct MappedPair {
    sk::Builder b;
    st::Transformation_constraint t;
    explicit MappedPair(double parent_x) {
        b.bones({Vector3d(parent_x, 0, 0), Vector3d(parent_x, 0, 1)}, Vector3d::UnitX(), 1.0);
        b.bones({Vector3d(0, 0, 5), Vector3d(0, 0, 6)}, Vector3d::UnitX(), 1.0);
        t.parent_frame = st::Index<st::Frame>{0};
        t.child_frame = st::Index<st::Frame>{1};
        t.source_range_min = Vector3d(0, 0, 0);
        t.source_range_max = Vector3d(10, 10, 10);
        t.target_range_min = Vector3d(0, 0, 0);
        t.target_range_max = Vector3d(100, 100, 100);
    }
    Vector3d solve(bool parent, bool child) {
        t.affects_parent = parent;
        t.affects_child = child;
        auto& s = b.system;
        const auto binding =
            st::Transformation_constraint::make_binding(s.constraints, t, st::Movable(s.points.size(), true));
        st::Transformation_constraint::solve_linearized(s, t, binding, {});
        return parent && !child ? s.points[0] : s.points[3];
    }
};

TEST(TransformationConstraint, MapsRangesPerAxis) {
    struct Case {
        const char* name;
        double parent_x;
        bool extrapolate;
        bool degenerate;
        double child_x;
    };
    const Case cases[] = {{"inside", 5, false, false, 50},
                          {"clamped", 15, false, false, 100},
                          {"extrapolated", 15, true, false, 150},
                          {"min = max", 5, false, true, 7}};
    for (const auto& c : cases) {
        MappedPair m(c.parent_x);
        m.t.extrapolate = c.extrapolate;
        if (c.degenerate) {
            m.t.source_range_max.x() = 0;
            m.t.target_range_min.x() = 7;
        }
        m.t.fill_axis_lists(0, 0);
        EXPECT_NEAR(m.solve(false, true).x(), c.child_x, 1e-9) << c.name;
    }
}

TEST(TransformationConstraint, TwoTargetsFromOneSourceAverageBackAndBothSidesShare) {
    MappedPair m(1);
    m.t.y_source_axis = 0;  // child x and y both from parent x; parent y feeds nothing
    m.t.fill_axis_lists(0, 0);
    EXPECT_EQ(m.t.inverse_axes[0], (std::vector<int>{0, 1}));
    EXPECT_TRUE(m.t.inverse_axes[1].empty());
    auto& s = m.b.system;
    for (int p = 3; p < 6; ++p) s.points[static_cast<std::size_t>(p)] += Vector3d(20, 60, 0);
    s.points[0].y() = 3;
    s.points[1].y() = 3;
    s.points[2].y() = 3;
    // Child x at 20 (parameter 0.2), y at 60 (0.6): the parent's x takes the mean 0.4.
    const Vector3d parent = m.solve(true, false);
    EXPECT_NEAR(parent.x(), 4.0, 1e-9);
    EXPECT_NEAR(parent.y(), 3.0, 1e-9);
    // Both movable: the parent half way (4 → 4 stays), the child exactly from it.
    MappedPair both(2);
    both.t.fill_axis_lists(0, 0);
    auto& t = both.b.system;
    for (int p = 3; p < 6; ++p) t.points[static_cast<std::size_t>(p)] += Vector3d(60, 0, 0);
    const Vector3d child = both.solve(true, true);
    EXPECT_NEAR(t.points[0].x(), 4.0, 1e-9);  // 2 → half way to 6
    EXPECT_NEAR(child.x(), 40.0, 1e-9);
    // An invalid record binds nothing and reports nothing.
    MappedPair bad(1);
    bad.t.fill_axis_lists(2, 0);
    EXPECT_FALSE(bad.t.valid);
    const auto binding =
        st::Transformation_constraint::make_binding(bad.b.system.constraints, bad.t, st::Movable(6, true));
    EXPECT_TRUE(binding.child_points.empty());
    EXPECT_EQ(
        st::Transformation_constraint::evaluate_error(bad.b.system, bad.t, binding, st::Error_evaluation_mode::movable),
        st::Error(0, 0));
}

}  // namespace
