#include <cmath>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/articulated_skeleton/system_geometry.h"
#include "scenecore/support/skeleton_island.h"

namespace {

namespace st = rig_engine::articulated_skeleton::system_types;
namespace sk = vk_test::skeleton;
using Eigen::AngleAxisd;
using Eigen::Quaterniond;
using Eigen::Vector3d;
using rig_engine::articulated_skeleton::Equilibrate_settings;

constexpr auto kMovable = st::Error_evaluation_mode::movable;

Equilibrate_settings exact(double tolerance = 1e-9) {
    Equilibrate_settings s;
    s.compliance = 0.0;
    s.local_translation_error = tolerance;
    s.local_rotation_error = tolerance;
    return s;
}

st::Movable all(const st::System& s) {
    return st::Movable(s.points.size(), true);
}

// One frame: origin 0, axis point 1, third point 2 (third at (1, 0, 0.5) of a bone of length 2).
struct OneFrame {
    sk::Builder b;
    OneFrame() {
        b.point(Vector3d::Zero());
        b.point(Vector3d(0, 0, 2));
        b.point(Vector3d(1, 0, 0.5));
        b.frame(0, 1, 2);
    }
    st::Frame& frame() { return b.system.constraints.frames[0]; }
    st::Frame::Binding binding(const st::Movable& m) {
        return st::Frame::make_binding(b.system.constraints, frame(), m);
    }
};

TEST(FrameConstraint, ToleranceEdges) {
    const double tau = 0.25;
    {
        OneFrame f;
        f.frame().length = 1.75;  // length error exactly τ: left alone
        const auto before = f.b.system.points;
        st::Frame::solve_linearized(f.b.system, f.frame(), f.binding(all(f.b.system)), exact(tau));
        EXPECT_EQ(f.b.system.points, before);
    }
    {
        OneFrame f;
        f.frame().third_offset = 0.25;  // axial error exactly τ: corrected
        st::Frame::solve_linearized(f.b.system, f.frame(), f.binding(all(f.b.system)), exact(tau));
        EXPECT_NEAR(f.b.system.points[2].z(), 0.25, 1e-9);
        EXPECT_EQ(f.b.system.cached_points[2], f.b.system.points[2]);
    }
    {
        OneFrame f;
        f.frame().third_radius = 0.75;  // radial error exactly τ: corrected
        st::Frame::solve_linearized(f.b.system, f.frame(), f.binding(all(f.b.system)), exact(tau));
        EXPECT_NEAR(f.b.system.points[2].x(), 0.75, 1e-9);
    }
}

TEST(FrameConstraint, LengthStepAndEmptyBinding) {
    OneFrame f;
    f.frame().length = 1.0;
    st::Frame::solve_linearized(f.b.system, f.frame(), f.binding(all(f.b.system)), exact());
    EXPECT_NEAR((f.b.system.points[1] - f.b.system.points[0]).norm(), 1.0, 1e-9);
    EXPECT_NEAR(f.b.system.points[0].z(), 0.5, 1e-9);  // shared between both ends
    const st::Movable none(3, false);
    const auto binding = f.binding(none);
    const auto before = f.b.system.points;
    f.frame().length = 5.0;
    st::Frame::solve_linearized(f.b.system, f.frame(), binding, exact());
    EXPECT_EQ(f.b.system.points, before);
    EXPECT_EQ(st::Frame::evaluate_error(f.b.system, f.frame(), binding, kMovable), st::Error(0.0, 0.0));
    EXPECT_NEAR(st::Frame::evaluate_error(f.b.system, f.frame(), binding, st::Error_evaluation_mode::all).first, 4.0,
                1e-9);
}

TEST(FrameConstraint, ThirdPointOnTheBoneIsPushedOffAwayFromTheBone) {
    struct Case {
        Vector3d axis;
        Vector3d push;
    };
    // e = X unless the bone is within about 25.8° of the X axis, then Y.
    const Case cases[] = {{Vector3d(0, 0, 2), Vector3d::UnitX()}, {Vector3d(2, 0, 0), Vector3d::UnitY()}};
    for (const auto& c : cases) {
        OneFrame f;
        f.b.system.points[1] = c.axis;
        f.b.system.points[2] = c.axis * 0.25;
        f.frame().third_offset = 0.5;
        f.frame().third_radius = 1.0;
        st::Frame::solve_linearized(f.b.system, f.frame(), f.binding(all(f.b.system)), exact());
        const Vector3d third = f.b.system.points[2];
        EXPECT_LT((third - (c.axis * 0.25 + c.push)).norm(), 1e-9) << third.transpose();
    }
}

// Two frames side by side, A (points 0-2) and B (points 3-5), a connection between A's tip and B's
// origin 0.4 apart along x.
struct TwoFrames {
    sk::Builder b;
    TwoFrames() {
        b.bones({Vector3d(0, 0, 0), Vector3d(0, 0, 1)}, Vector3d::UnitX(), 0.5);
        b.bones({Vector3d(0.4, 0, 1), Vector3d(0.4, 0, 2)}, Vector3d::UnitX(), 0.5);
        b.system.constraints.points_on_frames.push_back({st::Index<st::Frame>{0}, 0, Vector3d(0, 0, 1)});
        b.system.constraints.points_on_frames.push_back({st::Index<st::Frame>{1}, 0, Vector3d::Zero()});
        b.system.constraints.connections.push_back(
            {st::Index<st::Point_on_frame>{0}, st::Index<st::Point_on_frame>{1}, true, true});
    }
    Vector3d attached(int side) {
        const auto& pof = b.system.constraints.points_on_frames[static_cast<std::size_t>(side)];
        return st::frame_to_transform(b.system.constraints.frames[static_cast<std::size_t>(pof.frame.value)], b.system)
            .apply(pof.local);
    }
};

// The linearised step closes each side's gap to first order: what is left comes from the frames'
// turn, a small share of the 0.2 each side had to go.
TEST(ConnectionConstraint, BothSidesMoveToTheMidpointAndOneSideMovesOntoTheOther) {
    {
        TwoFrames t;
        const Vector3d middle = (t.attached(0) + t.attached(1)) / 2;
        const auto& c = t.b.system.constraints.connections[0];
        const auto binding = st::Connection::make_binding(t.b.system.constraints, c, all(t.b.system));
        st::Connection::solve_linearized(t.b.system, c, binding, exact());
        EXPECT_LT((t.attached(0) - middle).norm(), 0.03);
        EXPECT_LT((t.attached(1) - middle).norm(), 0.03);
    }
    {
        TwoFrames t;
        auto c = t.b.system.constraints.connections[0];
        c.move_first = false;
        const Vector3d first = t.attached(0);
        const auto before = t.b.system.points;
        const auto binding = st::Connection::make_binding(t.b.system.constraints, c, all(t.b.system));
        st::Connection::solve_linearized(t.b.system, c, binding, exact());
        EXPECT_LT((t.attached(1) - first).norm(), 0.06);
        EXPECT_EQ(t.attached(0), first);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(t.b.system.points[p], before[p]);
    }
    {
        // The linearised change of each side is bounded.
        TwoFrames t;
        Equilibrate_settings s = exact();
        s.max_linearized_constraint_correction = 0.05;
        const Vector3d a = t.attached(0);
        const auto& c = t.b.system.constraints.connections[0];
        st::Connection::solve_linearized(t.b.system, c,
                                         st::Connection::make_binding(t.b.system.constraints, c, all(t.b.system)), s);
        EXPECT_NEAR((t.attached(0) - a).norm(), 0.05, 1e-3);
    }
}

TEST(PointOnFrameConstraint, OwnPointMovesByTheWholeError) {
    TwoFrames t;
    const int p = t.b.point(Vector3d(3, 3, 3));
    const st::Point_on_frame pof{st::Index<st::Frame>{0}, p, Vector3d(0.2, 0.1, 0.5)};
    st::Movable m(t.b.system.points.size(), false);
    m[static_cast<std::size_t>(p)] = true;
    st::Point_on_frame::solve_linearized(t.b.system, pof,
                                         st::Point_on_frame::make_binding(t.b.system.constraints, pof, m), exact());
    EXPECT_LT(st::Point_on_frame::evaluate_error(t.b.system, pof, {}, st::Error_evaluation_mode::all).first, 1e-9);
    // A frame with coincident origin and axis point.
    t.b.system.points[1] = t.b.system.points[0];
    EXPECT_EQ(st::Point_on_frame::evaluate_error(t.b.system, pof, {}, st::Error_evaluation_mode::all).first,
              std::numeric_limits<double>::infinity());
}

TEST(DistanceLimitConstraint, OneStepMoves) {
    struct Case {
        const char* name;
        double distance;
        bool first;
        bool second;
        Vector3d first_after;
        Vector3d second_after;
    };
    const Case cases[] = {
        {"second only", 12, false, true, Vector3d::Zero(), Vector3d(10, 0, 0)},
        {"both", 12, true, true, Vector3d(1, 0, 0), Vector3d(11, 0, 0)},
        {"at max", 10, true, true, Vector3d::Zero(), Vector3d(10, 0, 0)},
        {"at min", 4, true, true, Vector3d::Zero(), Vector3d(4, 0, 0)},
        {"below min", 3, true, true, Vector3d(-0.5, 0, 0), Vector3d(3.5, 0, 0)},
        {"both fixed", 12, false, false, Vector3d::Zero(), Vector3d(12, 0, 0)},
    };
    for (const auto& c : cases) {
        st::System s;
        s.points = {Vector3d::Zero(), Vector3d(c.distance, 0, 0)};
        s.cached_points = s.points;
        const st::Distance_limit_constraint limit{0, 1, 4.0f, 10.0f, true, true};
        st::Movable m{c.first, c.second};
        const auto binding = st::Distance_limit_constraint::make_binding(s.constraints, limit, m);
        st::Distance_limit_constraint::solve_linearized(s, limit, binding, exact());
        EXPECT_LT((s.points[0] - c.first_after).norm(), 1e-12) << c.name;
        EXPECT_LT((s.points[1] - c.second_after).norm(), 1e-12) << c.name;
        EXPECT_EQ(s.cached_points[1], Vector3d(c.distance, 0, 0)) << c.name;
        if (!c.first && !c.second) {
            EXPECT_EQ(st::Distance_limit_constraint::evaluate_error(s, limit, binding, kMovable), st::Error(0, 0));
        }
    }
}

// A parent frame (points 0-2) and a child frame (points 3-5), both movable.
struct FramePair {
    sk::Builder b;
    FramePair() {
        b.bones({Vector3d(0, 0, 0), Vector3d(0, 0, 1)}, Vector3d::UnitX(), 0.5);
        b.bones({Vector3d(2, 0, 0), Vector3d(2.3, 0.2, 0.9)}, Vector3d::UnitY(), 0.5);
    }
    st::Frame_transform transform(int f) {
        return st::frame_to_transform(b.system.constraints.frames[static_cast<std::size_t>(f)], b.system);
    }
};

TEST(RotationConstraint, BothSidesHoldAfterOneStepAndAWorldParentTurnsTheChildFully) {
    {
        FramePair p;
        st::Rotation_constraint r;
        r.parent_frame = st::Index<st::Frame>{0};
        r.child_frame = st::Index<st::Frame>{1};
        r.rotation_offset = Quaterniond(AngleAxisd(0.4, Vector3d(1, 1, 0).normalized()));
        r.affects_parent = true;
        const auto binding = st::Rotation_constraint::make_binding(p.b.system.constraints, r, all(p.b.system));
        EXPECT_GT(st::Rotation_constraint::evaluate_error(p.b.system, r, binding, kMovable).second, 0.1);
        st::Rotation_constraint::solve_linearized(p.b.system, r, binding, exact());
        EXPECT_LT(st::Rotation_constraint::evaluate_error(p.b.system, r, binding, kMovable).second, 1e-7);
    }
    {
        FramePair p;
        st::Rotation_constraint r;
        r.child_frame = st::Index<st::Frame>{1};
        const auto binding = st::Rotation_constraint::make_binding(p.b.system.constraints, r, all(p.b.system));
        EXPECT_TRUE(binding.parent_points.empty());
        st::Rotation_constraint::solve_linearized(p.b.system, r, binding, exact());
        EXPECT_LT(st::rotation_error(p.transform(1).rotation, Quaterniond::Identity()), 1e-7);
    }
}

TEST(TranslationConstraint, SharesTheErrorOrMovesOneSide) {
    struct Case {
        bool parent;
        bool child;
        double parent_share;
        double child_share;
    };
    const Case cases[] = {{true, true, 0.5, 0.5}, {true, false, 1.0, 0.0}, {false, true, 0.0, 1.0}};
    for (const auto& c : cases) {
        FramePair p;
        st::Translation_constraint t;
        t.parent_frame = st::Index<st::Frame>{0};
        t.child_frame = st::Index<st::Frame>{1};
        t.translation_offset = Vector3d(1, 0, 0);
        t.affects_parent = c.parent;
        t.affects_child = c.child;
        const Vector3d e = p.transform(0).translation + t.translation_offset - p.transform(1).translation;
        const Vector3d parent = p.transform(0).translation;
        const Vector3d child = p.transform(1).translation;
        p.b.system.cached_points[3] = Vector3d(9, 9, 9);
        const auto binding = st::Translation_constraint::make_binding(p.b.system.constraints, t, all(p.b.system));
        st::Translation_constraint::solve_linearized(p.b.system, t, binding, exact());
        EXPECT_LT((p.transform(0).translation - (parent - c.parent_share * e)).norm(), 1e-12);
        EXPECT_LT((p.transform(1).translation - (child + c.child_share * e)).norm(), 1e-12);
        EXPECT_LT(
            st::Translation_constraint::evaluate_error(p.b.system, t, binding, st::Error_evaluation_mode::all).first,
            1e-12);
        // The child's cache is refreshed even when it does not move.
        EXPECT_EQ(p.b.system.cached_points[3], p.b.system.points[3]);
    }
}

// A chain of four frames sharing joints, bent out of its pole plane.
struct BentChain {
    sk::Builder b;
    BentChain() {
        const auto frames = b.bones({Vector3d(0, 0, 0), Vector3d(0.3, 1, 0.2), Vector3d(-0.2, 2, -0.3),
                                     Vector3d(0.1, 3, 0.4), Vector3d(0, 4, 0)},
                                    Vector3d::UnitZ(), 0.3);
        b.chain(frames);
        b.system.constraints.pole_constraints.push_back({0, Vector3d(1, 0, 0)});
        sk::make_groups(b.system);
        sk::bind(b.system, all(b.system));
    }
};

TEST(PoleConstraint, PlacesTheChainInItsPlaneWithoutMovingItsEnds) {
    BentChain c;
    auto& s = c.b.system;
    const auto& pole = s.constraints.pole_constraints[0];
    const auto& chain = s.constraints.chains[0];
    const Vector3d start = s.points[static_cast<std::size_t>(chain.start_point)];
    const Vector3d end = s.points[static_cast<std::size_t>(chain.end_point)];
    EXPECT_GT(st::Pole_constraint::evaluate_error(s, pole, {}, kMovable).first, 0.1);
    st::Pole_constraint::solve_linearized(s, pole, {}, exact());
    EXPECT_LT(st::Pole_constraint::evaluate_error(s, pole, {}, kMovable).first, 1e-12);
    EXPECT_EQ(s.points[static_cast<std::size_t>(chain.start_point)], start);
    EXPECT_EQ(s.points[static_cast<std::size_t>(chain.end_point)], end);
    // In its plane the chain stays as it is.
    const auto placed = s.points;
    st::Pole_constraint::solve_linearized(s, pole, {}, exact());
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_LT((s.points[i] - placed[i]).norm(), 1e-12);
    // A direction along the chain's axis gives no plane.
    const st::Pole_constraint along{0, end - start};
    EXPECT_EQ(st::Pole_constraint::evaluate_error(s, along, {}, kMovable), st::Error(0, 0));
}

TEST(OrthogonalConstraint, PlacesThirdPointsAtTheirAngles) {
    struct Case {
        double angle;
        Vector3d direction;  // of the third point off its bone
    };
    // Bones along +Y in the XY plane with direction X: the plane normal is Y × X = −Z, and
    // Z × f = Y × −Z = −X.
    const Case cases[] = {{0.0, Vector3d(0, 0, -1)}, {M_PI / 2, Vector3d(-1, 0, 0)}};
    for (const auto& c : cases) {
        sk::Builder b;
        const auto frames = b.bones(sk::line({0, 0, 0}, {0, 3, 0}, 3), Vector3d::UnitX(), 0.5);
        b.chain(frames);
        b.system.constraints.orthogonal_additional_constraints.push_back(
            {0, Vector3d::UnitX(), std::vector<double>(3, c.angle)});
        sk::make_groups(b.system);
        sk::bind(b.system, all(b.system));
        auto& s = b.system;
        const auto& o = s.constraints.orthogonal_additional_constraints[0];
        st::Orthogonal_additional_constraint::solve_linearized(s, o, {}, exact());
        for (int f : frames) {
            const auto& frame = s.constraints.frames[static_cast<std::size_t>(f)];
            const Vector3d off = s.points[static_cast<std::size_t>(frame.third_point)] -
                                 s.points[static_cast<std::size_t>(frame.origin)] - Vector3d(0, 0.3, 0);
            EXPECT_LT((off - 0.5 * c.direction).norm(), 1e-12) << c.angle;
            EXPECT_EQ(s.cached_points[static_cast<std::size_t>(frame.third_point)],
                      s.points[static_cast<std::size_t>(frame.third_point)]);
        }
        EXPECT_LT(st::Orthogonal_additional_constraint::evaluate_error(s, o, {}, kMovable).first, 1e-12);
    }
}

TEST(OrthogonalConstraint, FramesWithoutAnAngleAreSkippedBySolveAndError) {
    sk::Builder b;
    const auto frames = b.bones(sk::line({0, 0, 0}, {0, 4, 0}, 4), Vector3d::UnitX(), 0.5);
    b.chain(frames);
    // Two angles for a chain of four frames.
    b.system.constraints.orthogonal_additional_constraints.push_back({0, Vector3d::UnitX(), {M_PI / 2, M_PI / 2}});
    sk::make_groups(b.system);
    sk::bind(b.system, all(b.system));
    auto& s = b.system;
    const auto before = s.points;
    const auto& o = s.constraints.orthogonal_additional_constraints[0];
    const Vector3d n(0, 0, -1);
    EXPECT_TRUE(st::Orthogonal_additional_constraint::target_position(s, o, 1, n));
    EXPECT_FALSE(st::Orthogonal_additional_constraint::target_position(s, o, 2, n));
    // Frames 0 and 1 have their third points on +X, their targets on −X.
    EXPECT_NEAR(st::Orthogonal_additional_constraint::evaluate_error(s, o, {}, kMovable).first, 1.0, 1e-12);
    st::Orthogonal_additional_constraint::solve_linearized(s, o, {}, exact());
    EXPECT_LT(st::Orthogonal_additional_constraint::evaluate_error(s, o, {}, kMovable).first, 1e-12);
    for (std::size_t f = 2; f < 4; ++f) {
        const auto third = static_cast<std::size_t>(s.constraints.frames[f].third_point);
        EXPECT_EQ(s.points[third], before[third]);
    }
}

}  // namespace
