#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"
#include "rig_engine/ik/jacobian_sub_chain.h"
#include "scenecore/support/skeleton_island.h"

namespace {

namespace st = rig_engine::articulated_skeleton::system_types;
namespace sk = vk_test::skeleton;
using Eigen::Quaterniond;
using Eigen::Vector3d;
using rig_engine::articulated_skeleton::Equilibrate_settings;

// A stiff chain over frames through the joints, third points off the bones along +Y; the system
// with its groups, bound with every point movable but the listed joints.
struct Stiff_system {
    st::System system;
    std::vector<int> frames;
    // Joint point indices, root first.
    std::vector<int> joints;
    st::Movable movable;

    const st::Frame& frame(std::size_t i) const {
        return system.constraints.frames[static_cast<std::size_t>(frames[i])];
    }
    Vector3d& at(int point) { return system.points[static_cast<std::size_t>(point)]; }
    const Vector3d& cached(int point) const { return system.cached_points[static_cast<std::size_t>(point)]; }
    const st::Stiff_chain::Binding& binding() const { return system.bindings.stiff_chains.front(); }

    void bind() {
        sk::make_groups(system);
        sk::bind(system, movable);
    }
    void solve(const Equilibrate_settings& settings) {
        st::Stiff_chain::solve_linearized(system, system.constraints.stiff_chains.front(), binding(), settings);
    }
};

Stiff_system stiffChain(const std::vector<Vector3d>& joints, const std::vector<std::size_t>& fixedJoints) {
    sk::Builder b;
    Stiff_system s;
    s.frames = b.bones(joints, Vector3d::UnitY(), 0.2);
    for (int f : s.frames) s.joints.push_back(b.system.constraints.frames[static_cast<std::size_t>(f)].origin);
    s.joints.push_back(b.system.constraints.frames[static_cast<std::size_t>(s.frames.back())].axis_point);
    b.system.constraints.stiff_chains.push_back({b.chain(s.frames)});
    s.system = std::move(b.system);
    s.movable.assign(s.system.points.size(), true);
    for (std::size_t j : fixedJoints) s.movable[static_cast<std::size_t>(s.joints[j])] = false;
    s.bind();
    return s;
}

Equilibrate_settings tolerances(double tolerance) {
    Equilibrate_settings settings;
    settings.local_translation_error = tolerance;
    settings.local_rotation_error = tolerance;
    return settings;
}

double angleBetween(const Vector3d& a, const Vector3d& b) {
    return std::atan2(a.cross(b).norm(), a.dot(b));
}

// The third point's offset from its origin along the bone and off it.
std::pair<double, double> thirdPlacement(Stiff_system& s, std::size_t i) {
    const st::Frame& F = s.frame(i);
    const Vector3d Z = (s.at(F.axis_point) - s.at(F.origin)).normalized();
    const Vector3d b = s.at(F.third_point) - s.at(F.origin);
    return {b.dot(Z), (b - Z * b.dot(Z)).norm()};
}

struct Split_case {
    std::vector<bool> interiorMovable;
    bool rootMovable;
    // Each sub-chain's first frame and end (one past its last).
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
};

TEST(StiffChainTest, BindingCutsAtEveryInteriorJointThatMayNotMove) {
    const Split_case cases[] = {
        {{true, true, true}, false, {{0, 4}}},
        {{true, true, true}, true, {{0, 4}}},
        {{true, false, true}, false, {{0, 2}, {2, 4}}},
        {{false, true, false}, true, {{0, 1}, {1, 3}, {3, 4}}},
        {{false, false, false}, false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const auto& c : cases) {
        auto s = stiffChain(sk::line({0, 0, 0}, {0, 0, 4}, 4), {});
        s.movable[static_cast<std::size_t>(s.joints[0])] = c.rootMovable;
        for (std::size_t j = 0; j < 3; ++j) s.movable[static_cast<std::size_t>(s.joints[j + 1])] = c.interiorMovable[j];
        s.movable[static_cast<std::size_t>(s.frame(1).third_point)] = false;
        s.bind();
        const auto& subs = s.binding().sub_chains;
        ASSERT_EQ(subs.size(), c.pieces.size());
        for (std::size_t k = 0; k < subs.size(); ++k) {
            const auto [first, end] = c.pieces[k];
            EXPECT_EQ(subs[k].from_point, s.joints[first]);
            EXPECT_EQ(subs[k].to_point, s.joints[end]);
            ASSERT_EQ(subs[k].elements.size(), end - first);
            for (std::size_t e = 0; e < end - first; ++e) {
                const auto& element = subs[k].elements[e];
                EXPECT_EQ(element.frame, s.frames[first + e]);
                EXPECT_EQ(element.origin_movable,
                          static_cast<bool>(s.movable[static_cast<std::size_t>(s.joints[first + e])]));
                EXPECT_EQ(element.third_movable, first + e != 1);
            }
        }
    }
    st::Constraint_system empty;
    empty.chains.push_back({});
    EXPECT_TRUE(st::Stiff_chain::make_binding(empty, {0}, {}).sub_chains.empty());
}

struct Two_bone_case {
    double l1, l2, d;
};

// A bent two-bone stiff chain in the X-Z plane, root and end fixed, the end point moved to
// distance d from the root in that plane; the cached pose stays the bent one.
Stiff_system twoBone(const Two_bone_case& c) {
    const Vector3d elbow = c.l1 * Vector3d(std::sin(0.3), 0, std::cos(0.3));
    const Vector3d hand = elbow + c.l2 * Vector3d(std::sin(1.4), 0, std::cos(1.4));
    auto s = stiffChain({Vector3d::Zero(), elbow, hand}, {0, 2});
    s.at(s.joints[2]) = c.d * Vector3d(std::sin(-0.7), 0, std::cos(-0.7));
    return s;
}

TEST(StiffChainTest, TwoBoneChainInASystemMatchesTheClosedForm) {
    const Two_bone_case cases[] = {{1, 1, 1.5}, {1, 1, 0.5}, {2, 1, 2.5}, {1, 2, 1.2}, {0.5, 1.5, 1.9}, {1, 1, 1.99}};
    for (const auto& [solverTolerance, endTolerance] : {std::pair{1e-7, 1e-5}, std::pair{1e-4, 1e-3}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.d << " tol " << solverTolerance);
            auto s = twoBone(c);
            const auto cachedBefore = s.system.cached_points;
            const Vector3d root = s.at(s.joints[0]);
            const Vector3d target = s.at(s.joints[2]);

            // The direct solve on the same cached frames and ends.
            std::vector<rig_engine::common::Jacobian_frame> frames;
            for (std::size_t i = 0; i < 2; ++i) {
                const st::Frame& F = s.frame(i);
                frames.push_back({F.length, s.cached(F.origin), s.cached(F.axis_point), s.cached(F.third_point)});
            }
            std::vector<rig_engine::common::Jacobian_sub_chain_result> results;
            rig_engine::common::solve_jacobian_sub_chain(frames, root, target, solverTolerance, solverTolerance,
                                                         results, 500);

            s.solve(tolerances(solverTolerance));
            const Vector3d elbow = s.at(s.joints[1]);
            EXPECT_EQ(elbow, results[1].position);
            EXPECT_EQ(s.at(s.joints[0]), root);
            EXPECT_EQ(s.at(s.joints[2]), target);
            EXPECT_EQ(s.system.cached_points, cachedBefore);
            EXPECT_NEAR((elbow - root).norm(), c.l1, 1e-12);
            EXPECT_NEAR((target - elbow).norm(), c.l2, endTolerance);
            const double expected = std::acos((c.l1 * c.l1 + c.l2 * c.l2 - c.d * c.d) / (2 * c.l1 * c.l2));
            const double angleTolerance = 2 * endTolerance * c.d / (c.l1 * c.l2 * std::sin(expected)) + 1e-9;
            EXPECT_NEAR(angleBetween(root - elbow, target - elbow), expected, angleTolerance);
            EXPECT_NEAR(elbow.y(), 0.0, 1e-12);
            // Third points re-placed at their rest offset and radius about the solved bones, turned
            // with their bones: the swing of a planar chain keeps them off the plane along +Y.
            for (std::size_t i = 0; i < 2; ++i) {
                const auto [offset, radius] = thirdPlacement(s, i);
                EXPECT_NEAR(offset, s.frame(i).third_offset, 1e-9);
                EXPECT_NEAR(radius, s.frame(i).third_radius, 1e-9);
                // Off the bone exactly only where the bone reaches its fixed end.
                const Vector3d third = s.at(s.frame(i).third_point);
                EXPECT_NEAR(third.y(), s.frame(i).third_radius, 10 * endTolerance * endTolerance);
            }
        }
    }
}

TEST(StiffChainTest, UnreachableEndStretchesTheChainAndLeavesTheGap) {
    const Two_bone_case cases[] = {{1, 1, 3}, {2, 0.5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.d);
        auto s = twoBone(c);
        const Vector3d target = s.at(s.joints[2]);
        s.solve(Equilibrate_settings{});
        const Vector3d elbow = s.at(s.joints[1]);
        EXPECT_NEAR(elbow.norm(), c.l1, 1e-12);
        EXPECT_GT(elbow.normalized().dot(target.normalized()), 1 - 1e-6);
        EXPECT_EQ(s.at(s.joints[2]), target);
        EXPECT_NEAR((target - elbow).norm(), c.d - c.l1, 1e-3);
    }
}

TEST(StiffChainTest, RelaxationPosesStiffChainsBeforeItsPasses) {
    auto direct = twoBone({1, 1, 1.5});
    auto relaxed = twoBone({1, 1, 1.5});
    auto settings = tolerances(1e-7);
    direct.solve(settings);
    settings.max_iterations = 0;
    rig_engine::linearized_relaxation(relaxed.system, settings);
    EXPECT_EQ(relaxed.system.points, direct.system.points);
}

// A four-bone zigzag with its root, its end and the middle joint fixed; both fixed ends moved.
Stiff_system splitChain() {
    auto s = stiffChain({{0, 0, 0}, {0.6, 0, 0.8}, {0, 0, 1.6}, {0.6, 0, 2.4}, {0, 0, 3.2}}, {0, 2, 4});
    s.at(s.joints[2]) = Vector3d(0.3, 0.4, 1.5);
    s.at(s.joints[4]) = Vector3d(0.9, 0.8, 2.6);
    return s;
}

TEST(StiffChainTest, FixedInteriorJointSplitsTheChain) {
    auto s = splitChain();
    ASSERT_EQ(s.binding().sub_chains.size(), 2u);
    const auto before = s.system.points;
    const auto cachedBefore = s.system.cached_points;
    s.solve(tolerances(1e-7));
    // Each piece keeps its bones' lengths and reaches its fixed end from its fixed start.
    for (std::size_t i = 0; i < 4; ++i) {
        const double length = (s.at(s.joints[i + 1]) - s.at(s.joints[i])).norm();
        EXPECT_NEAR(length, 1.0, i % 2 == 0 ? 1e-12 : 1e-5) << i;
    }
    for (std::size_t j : {0, 2, 4}) EXPECT_EQ(s.at(s.joints[j]), before[static_cast<std::size_t>(s.joints[j])]);
    EXPECT_EQ(s.system.cached_points, cachedBefore);
}

TEST(StiffChainTest, DegenerateCachedFrameSkipsItsSubChain) {
    auto s = splitChain();
    const st::Frame& degenerate = s.frame(3);
    s.system.cached_points[static_cast<std::size_t>(degenerate.third_point)] = s.cached(degenerate.origin);
    const auto before = s.system.points;
    const auto cachedBefore = s.system.cached_points;
    s.solve(tolerances(1e-7));
    for (std::size_t i : {2, 3}) {
        for (int p : {s.frame(i).origin, s.frame(i).third_point}) {
            EXPECT_EQ(s.at(p), before[static_cast<std::size_t>(p)]) << i;
        }
    }
    // The first piece still reaches the moved middle joint.
    EXPECT_NEAR((s.at(s.joints[2]) - s.at(s.joints[1])).norm(), 1.0, 1e-5);
    EXPECT_NE(s.at(s.joints[1]), before[static_cast<std::size_t>(s.joints[1])]);
    EXPECT_EQ(s.system.cached_points, cachedBefore);
}

TEST(StiffChainTest, EndAlreadyAtItsTargetRebuildsOriginsFromTheCachedPose) {
    auto s = twoBone({1, 1, 1.5});
    s.at(s.joints[2]) = s.cached(s.joints[2]);
    s.movable[static_cast<std::size_t>(s.joints[0])] = true;
    s.bind();
    s.at(s.joints[1]) += Vector3d(0.1, 0.2, -0.3);
    s.solve(Equilibrate_settings{});
    EXPECT_TRUE(s.at(s.joints[1]).isApprox(s.cached(s.joints[1]), 1e-12));
    EXPECT_EQ(s.at(s.joints[0]), s.cached(s.joints[0]));
    for (std::size_t i = 0; i < 2; ++i) {
        const st::Frame& F = s.frame(i);
        EXPECT_TRUE(s.at(F.third_point).isApprox(s.cached(F.third_point), 1e-9)) << i;
    }
}

TEST(StiffChainTest, OppositeBoneDirectionsStillGiveAValidHalfTurn) {
    // A two-bone chain whose fixed end asks for its second bone reversed: the solve turns that bone
    // until its cosine with the cached direction is below -1 + 1e-12, where the shortest arc needs
    // the null-space axis.
    for (const bool replaceThird : {false, true}) {
        SCOPED_TRACE(replaceThird);
        auto s = stiffChain({{0, 0, 0}, {-1, -1, -1}, {-2, -2, -1}}, {0, 2});
        s.at(s.joints[2]) = Vector3d(0, 0, 1);
        const st::Frame& F = s.frame(1);
        // Without the frame's own re-placement the swing's placement shows as it is.
        if (!replaceThird) s.system.bindings.frames[static_cast<std::size_t>(s.frames[1])].third_points.clear();
        Equilibrate_settings settings;
        settings.local_translation_error = 1e-13;
        settings.local_rotation_error = 0.0;
        s.solve(settings);

        const Vector3d d = (s.cached(F.axis_point) - s.cached(F.origin)).normalized();
        const Vector3d solved = (s.at(F.axis_point) - s.at(F.origin)).normalized();
        ASSERT_LT(d.dot(solved), -1 + 1e-12);
        const Vector3d cachedThird = s.cached(F.third_point) - s.cached(F.origin);
        const Vector3d third = s.at(F.third_point) - s.at(F.origin);
        ASSERT_TRUE(third.allFinite());
        if (replaceThird) {
            const auto [along, radius] = thirdPlacement(s, 1);
            EXPECT_NEAR(along, F.third_offset, 1e-9);
            EXPECT_NEAR(radius, F.third_radius, 1e-9);
        } else {
            // A rotation taking the bone to its reverse keeps the length and the offset along the bone.
            EXPECT_NEAR(third.norm(), cachedThird.norm(), 1e-9);
            EXPECT_NEAR(third.dot(solved), cachedThird.dot(d), 1e-9);
            EXPECT_NEAR((third - solved * third.dot(solved)).norm(), F.third_radius, 1e-9);
        }
    }
}

}  // namespace
