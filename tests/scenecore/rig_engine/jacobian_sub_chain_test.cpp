#include "rig_engine/ik/jacobian_sub_chain.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "common/math/relax/frame_transform.h"
#include "common/zvk_exception.h"

namespace {

using Eigen::Quaterniond;
using Eigen::Vector3d;
using rig_engine::common::Jacobian_frame;
using rig_engine::common::Jacobian_sub_chain_result;
using rig_engine::common::Jacobian_sub_chain_solver;
using rig_engine::common::solve_jacobian_sub_chain;

// Frames through the joints, each third point off its bone towards side.
std::vector<Jacobian_frame> chainThrough(const std::vector<Vector3d>& joints, const Vector3d& side) {
    std::vector<Jacobian_frame> frames;
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        const Vector3d bone = joints[i + 1] - joints[i];
        frames.push_back({bone.norm(), joints[i], joints[i + 1], joints[i] + side + 0.1 * bone});
    }
    return frames;
}

Vector3d endOf(const std::vector<Jacobian_sub_chain_result>& results, const std::vector<Jacobian_frame>& frames) {
    return results.back().position + results.back().rotation * Vector3d(0, 0, frames.back().length);
}

TEST(JacobianSubChainTest, ColumnsAreMinusTheEndEffectorsCentralDifferences) {
    std::mt19937 random(4);
    std::normal_distribution<double> normal;
    auto randomVector = [&] { return Vector3d(normal(random), normal(random), normal(random)); };
    for (int segments = 1; segments <= 6; ++segments) {
        std::vector<Vector3d> joints{randomVector()};
        for (int s = 0; s < segments; ++s) joints.push_back(joints.back() + randomVector());
        const auto frames = chainThrough(joints, randomVector());
        Jacobian_sub_chain_solver solver;
        solver.set_frames(frames);
        const Vector3d end = solver.forward(joints[0]);
        EXPECT_TRUE(end.isApprox(joints.back(), 1e-12));
        solver.linearize(end, randomVector());
        const Eigen::MatrixXd jacobian = solver.jacobian().jacobian();
        ASSERT_EQ(jacobian.cols(), 3 * segments);
        const double h = 1e-5;
        for (int s = 0; s < segments; ++s) {
            for (int k = 0; k < 3; ++k) {
                const Vector3d turn = h * Vector3d::Unit(k);
                solver.turn(s, turn);
                const Vector3d plus = solver.forward(joints[0]);
                solver.turn(s, -2 * turn);
                const Vector3d minus = solver.forward(joints[0]);
                solver.turn(s, turn);
                const Vector3d difference = (plus - minus) / (2 * h);
                EXPECT_TRUE(jacobian.col(3 * s + k).isApprox(-difference, 1e-6) ||
                            (jacobian.col(3 * s + k).norm() < 1e-9 && difference.norm() < 1e-6))
                    << segments << " " << s << " " << k;
            }
        }
    }
}

struct TwoBoneCase {
    double l1, l2, d;
};

struct Solved {
    double distance;
    int iterations;
    std::vector<Jacobian_frame> frames;
    std::vector<Jacobian_sub_chain_result> results;
    Vector3d target;
};

// A bent two-bone chain in the X-Z plane from the origin, its target at distance d in that plane.
Solved solveTwoBone(const TwoBoneCase& c, double tolerance, int iterations = 500) {
    const Vector3d elbow = c.l1 * Vector3d(std::sin(0.3), 0, std::cos(0.3));
    const Vector3d hand = elbow + c.l2 * Vector3d(std::sin(1.4), 0, std::cos(1.4));
    Solved solved;
    solved.frames = chainThrough({Vector3d::Zero(), elbow, hand}, Vector3d(0, 0.2, 0));
    solved.target = c.d * Vector3d(std::sin(-0.7), 0, std::cos(-0.7));
    Jacobian_sub_chain_solver solver;
    solver.set_frames(solved.frames);
    solved.distance = solver.solve(Vector3d::Zero(), solved.target, tolerance, tolerance, iterations);
    solved.iterations = solver.iterations();
    solver.results(solved.results);
    return solved;
}

void expectBonesKeepLength(const TwoBoneCase& c, const Solved& s) {
    ASSERT_EQ(s.results.size(), 2u);
    EXPECT_NEAR(s.results[0].position.norm(), 0.0, 1e-14);
    EXPECT_NEAR((s.results[1].position - s.results[0].position).norm(), c.l1, 1e-12);
    EXPECT_NEAR((endOf(s.results, s.frames) - s.results[1].position).norm(), c.l2, 1e-12);
    // Each frame's rotation carries its bone along local Z.
    EXPECT_TRUE((s.results[0].rotation * Vector3d(0, 0, c.l1)).isApprox(s.results[1].position, 1e-12));
}

TEST(JacobianSubChainTest, ReachableTwoBoneTargetsMatchTheClosedForm) {
    const TwoBoneCase cases[] = {{1, 1, 1.5},     {1, 1, 0.5},     {2, 1, 2.5}, {1, 2, 1.2},
                                 {0.5, 1.5, 1.9}, {1.3, 0.7, 1.0}, {1, 1, 1.99}};
    // Tight tolerances, then the defaults of the relaxation hierarchy, whose update-size stop
    // may end a few 1e-4 short.
    for (const auto& [solverTolerance, endTolerance] : {std::pair{1e-7, 1e-5}, std::pair{1e-4, 1e-3}}) {
        for (const auto& c : cases) {
            const auto s = solveTwoBone(c, solverTolerance);
            SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.d << " tol " << solverTolerance);
            expectBonesKeepLength(c, s);
            const Vector3d end = endOf(s.results, s.frames);
            EXPECT_LT((end - s.target).norm(), endTolerance);
            EXPECT_LE(s.distance, 10 * endTolerance);
            const double expected = std::acos((c.l1 * c.l1 + c.l2 * c.l2 - c.d * c.d) / (2 * c.l1 * c.l2));
            const Vector3d toRoot = s.results[0].position - s.results[1].position;
            const Vector3d toEnd = end - s.results[1].position;
            const double elbow = std::acos(toRoot.normalized().dot(toEnd.normalized()));
            // The elbow angle's sensitivity to the distance: dθ/dD = D / (L1 L2 sin θ).
            const double angleTolerance = 2 * endTolerance * c.d / (c.l1 * c.l2 * std::sin(expected)) + 1e-9;
            EXPECT_NEAR(elbow, expected, angleTolerance);
            // A planar start with a target in its plane stays in it.
            EXPECT_NEAR(s.results[1].position.y(), 0.0, 1e-12);
            EXPECT_NEAR(end.y(), 0.0, 1e-12);
        }
    }
}

TEST(JacobianSubChainTest, UnreachableTargetsStretchTheChainTowardsThem) {
    const TwoBoneCase cases[] = {{1, 1, 3}, {2, 0.5, 4}, {1, 2, 3.01}};
    for (const auto& c : cases) {
        const auto s = solveTwoBone(c, 1e-4);
        SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.d);
        expectBonesKeepLength(c, s);
        const Vector3d direction = s.target.normalized();
        EXPECT_GT(s.results[1].position.normalized().dot(direction), 1 - 1e-6);
        EXPECT_GT((endOf(s.results, s.frames) - s.results[1].position).normalized().dot(direction), 1 - 1e-6);
        EXPECT_NEAR(s.distance, c.d - c.l1 - c.l2, 1e-3);
    }
}

TEST(JacobianSubChainTest, BoundaryDistancesEndWithoutNan) {
    const TwoBoneCase cases[] = {{1, 1, 2}, {2, 1, 3}, {2, 1, 1 + 1e-6}, {1, 1.5, 0.5 + 1e-9}, {1, 1, 1e-9}};
    for (const auto& c : cases) {
        const auto s = solveTwoBone(c, 1e-4);
        SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.d);
        EXPECT_LE(s.iterations, 500);
        EXPECT_TRUE(std::isfinite(s.distance));
        for (const auto& r : s.results) {
            EXPECT_TRUE(r.position.allFinite());
            EXPECT_TRUE(r.rotation.coeffs().allFinite());
        }
        expectBonesKeepLength(c, s);
        EXPECT_LT((endOf(s.results, s.frames) - s.target).norm(), 1e-2);
    }
}

TEST(JacobianSubChainTest, EmptyChainReturnsZeroAndClearsResults) {
    std::vector<Jacobian_sub_chain_result> results(3);
    EXPECT_EQ(solve_jacobian_sub_chain({}, Vector3d(1, 2, 3), Vector3d(4, 5, 6), 1e-4, 1e-4, results, 500), 0.0);
    EXPECT_TRUE(results.empty());
}

TEST(JacobianSubChainTest, DegenerateFrameThrows) {
    auto frames = chainThrough({Vector3d::Zero(), Vector3d(0, 0, 1), Vector3d(0, 1, 1)}, Vector3d(1, 0, 0));
    frames[1].third_point = frames[1].origin;
    std::vector<Jacobian_sub_chain_result> results;
    EXPECT_THROW(solve_jacobian_sub_chain(frames, Vector3d::Zero(), Vector3d(0, 1, 1), 1e-4, 1e-4, results, 500),
                 common::ZvkException);
}

TEST(JacobianSubChainTest, ReachedTargetKeepsRotationsAndRebuildsOriginsFromLengths) {
    const std::vector<Vector3d> joints{Vector3d(1, 0, 0), Vector3d(1, 0, 2), Vector3d(2, 1, 3), Vector3d(2, 2, 4)};
    auto frames = chainThrough(joints, Vector3d(0.3, -0.4, 0.1));
    // Lengths differ from the points' distances: the chain is rebuilt from the lengths.
    for (auto& f : frames) f.length *= 1.5;
    const Vector3d root(-1, -1, -1);
    Vector3d rebuilt = root;
    std::vector<Vector3d> origins;
    std::vector<Quaterniond> rotations;
    for (const auto& f : frames) {
        const auto t = *math::relax::tryFrameToTransform(f.origin, f.axis_point, f.third_point, 1e-6);
        origins.push_back(rebuilt);
        rotations.push_back(t.rotation);
        rebuilt += t.rotation * Vector3d(0, 0, f.length);
    }
    for (int iterations : {500, 0}) {
        std::vector<Jacobian_sub_chain_result> results;
        const double distance = solve_jacobian_sub_chain(frames, root, rebuilt, 1e-4, 1e-4, results, iterations);
        EXPECT_LT(distance, 1e-12);
        ASSERT_EQ(results.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_TRUE(results[i].position.isApprox(origins[i], 1e-12)) << i;
            EXPECT_TRUE(results[i].rotation.isApprox(rotations[i], 1e-12)) << i;
        }
    }
}

}  // namespace
