#include "rig_engine/equilibrate/linearized_relaxation.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "scenecore/support/skeleton_island.h"
#include "support/python_reference.h"

namespace {

namespace st = rig_engine::articulated_skeleton::system_types;
namespace sk = vk_test::skeleton;
using Eigen::Matrix3d;
using Eigen::Vector3d;
using rig_engine::articulated_skeleton::Equilibrate_settings;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

st::System pointsSystem(int count) {
    st::System s;
    for (int i = 0; i < count; ++i) {
        s.points.emplace_back(i, 2.0 * i, -i);
        s.cached_points.emplace_back(100, 100, 100);
    }
    return s;
}

// The step for N Jacobians with the span's first `used` points, numbers read back as moves.
template <int N>
std::vector<Vector3d> relaxedMoves(std::size_t used, const Vector3d& error, const std::array<Matrix3d, N>& J,
                                   double compliance, double max_correction) {
    auto s = pointsSystem(N);
    std::array<int, N> points;
    for (int i = 0; i < N; ++i) points[static_cast<std::size_t>(i)] = N - 1 - i;
    const auto before = s.points;
    rig_engine::solve_linearized_relaxed<3, N>(s, std::span<const int>(points.data(), used), error, J, compliance,
                                               max_correction);
    std::vector<Vector3d> moves;
    for (std::size_t i = 0; i < used; ++i) {
        const auto p = static_cast<std::size_t>(points[i]);
        EXPECT_EQ(s.cached_points[p], s.points[p]);
        moves.push_back(s.points[p] - before[p]);
    }
    for (std::size_t i = used; i < N; ++i) EXPECT_EQ(s.points[static_cast<std::size_t>(points[i])], before[points[i]]);
    return moves;
}

TEST(SolveLinearizedRelaxed, MatchesNumPyOnTheRegularisedNormalEquations) {
    std::mt19937 random(3);
    std::normal_distribution<double> normal;
    struct Case {
        int n;
        std::size_t used;
        double compliance;
        double max_correction;
    };
    const Case cases[] = {{3, 3, 1e-4, kInfinity}, {3, 2, 0.0, kInfinity}, {4, 4, 0.1, 0.3},
                          {4, 1, -1.0, kInfinity}, {6, 6, 1e-4, 0.5},      {6, 5, 0.01, 0.05}};
    std::vector<double> input;
    std::vector<std::vector<Vector3d>> ours;
    for (const auto& c : cases) {
        for (int trial = 0; trial < 5; ++trial) {
            Vector3d error(normal(random), normal(random), normal(random));
            std::array<Matrix3d, 6> J;
            for (auto& j : J) j = Matrix3d::NullaryExpr([&] { return normal(random); });
            input.insert(input.end(), {static_cast<double>(c.used), c.compliance,
                                       std::isinf(c.max_correction) ? -1.0 : c.max_correction});
            input.insert(input.end(), error.data(), error.data() + 3);
            for (std::size_t i = 0; i < c.used; ++i) {
                for (int r = 0; r < 3; ++r) {
                    for (int col = 0; col < 3; ++col) input.push_back(J[i](r, col));
                }
            }
            if (c.n == 3)
                ours.push_back(relaxedMoves<3>(c.used, error, {J[0], J[1], J[2]}, c.compliance, c.max_correction));
            if (c.n == 4) {
                ours.push_back(
                    relaxedMoves<4>(c.used, error, {J[0], J[1], J[2], J[3]}, c.compliance, c.max_correction));
            }
            if (c.n == 6) ours.push_back(relaxedMoves<6>(c.used, error, J, c.compliance, c.max_correction));
        }
    }
    const std::string script = R"(
import sys
import numpy as np
v = [float(x) for x in open(sys.argv[1]).read().split()]
i = 0
out = []
while i < len(v):
    used, compliance, bound = int(v[i]), v[i + 1], v[i + 2]
    e = np.array(v[i + 3:i + 6]); i += 6
    J = []
    for k in range(used):
        J.append(np.array(v[i:i + 9]).reshape(3, 3)); i += 9
    A = sum(j @ j.T for j in J) + (max(compliance, 0.0) + 1e-12) * np.eye(3)
    lam = np.linalg.solve(A, -e)
    d = [j.T @ lam for j in J]
    c = sum(j @ x for j, x in zip(J, d))
    if bound >= 0 and np.linalg.norm(c) > bound:
        d = [x * bound / np.linalg.norm(c) for x in d]
    for x in d:
        out.extend(x)
print(' '.join(repr(float(x)) for x in out))
)";
    const auto reference = vk_test::runPython(script, input);
    std::size_t k = 0;
    for (const auto& moves : ours) {
        for (const auto& m : moves) {
            ASSERT_LT(k + 2, reference.size());
            EXPECT_LT((m - Vector3d(reference[k], reference[k + 1], reference[k + 2])).norm(), 1e-9 * (1.0 + m.norm()));
            k += 3;
        }
    }
    EXPECT_EQ(k, reference.size());
}

TEST(SolveLinearizedRelaxed, ZeroJacobianAndIdentityCases) {
    const Vector3d error(3, 4, 0);
    const std::array<Matrix3d, 3> zero{Matrix3d::Zero(), Matrix3d::Zero(), Matrix3d::Zero()};
    for (const auto& m : relaxedMoves<3>(3, error, zero, 0.0, kInfinity)) EXPECT_EQ(m, Vector3d::Zero());
    const std::array<Matrix3d, 3> identity{Matrix3d::Identity(), Matrix3d::Zero(), Matrix3d::Zero()};
    const auto free = relaxedMoves<3>(1, error, identity, 0.0, kInfinity);
    EXPECT_LT((free[0] + error / (1 + 1e-12)).norm(), 1e-15);
    const auto bounded = relaxedMoves<3>(1, error, identity, 0.0, 2.0);
    EXPECT_NEAR(bounded[0].norm(), 2.0, 1e-12);
    EXPECT_LT((bounded[0].normalized() + error.normalized()).norm(), 1e-12);
    // An empty span moves nothing.
    EXPECT_TRUE(relaxedMoves<3>(0, error, identity, 0.0, kInfinity).empty());
}

// Systems for the stop rules.
enum class Scene { at_rest, contradicting, nan, twisted, empty };

sk::Island stopRuleIsland(Scene scene) {
    sk::Builder b;
    if (scene == Scene::empty) return sk::finish(b, 1.0, {});
    const auto frames = b.bones(sk::line({0, 0, 0}, {0, 300, 0}, 3), Vector3d::UnitZ(), 10.0);
    auto& c = b.system.constraints;
    if (scene == Scene::contradicting) {
        // The same two points can be at most 1 cm and at least 2 cm apart.
        const int p = b.point({0, 0, 50});
        const int q = b.point({0, 0, 51.5});
        c.distance_limit_constraints.push_back({p, q, 0.0f, 1.0f, true, true});
        c.distance_limit_constraints.push_back({p, q, 2.0f, 3.0f, true, true});
    }
    if (scene == Scene::twisted) {
        st::Additional_twist twist;
        for (int f : frames) twist.frames.push_back(st::Index<st::Frame>{f});
        c.additional_twists.push_back(twist);
    }
    auto island = sk::finish(b, 1.0, {0});
    if (scene == Scene::nan) island.system.points[1].x() = std::nan("");
    if (scene == Scene::twisted) {
        // The last frame's third point turned about its bone against the reference pose.
        auto& last = island.system.constraints.frames.back();
        auto& third = island.system.points[static_cast<std::size_t>(last.third_point)];
        const Vector3d o = island.system.points[static_cast<std::size_t>(last.origin)];
        third = o + Eigen::AngleAxisd(1.0, Vector3d::UnitY()) * (third - o);
    }
    return island;
}

TEST(LinearizedRelaxation, StopRules) {
    struct Case {
        const char* name;
        Scene scene;
        int min_iterations;
        int max_iterations;
        int sweeps;
    };
    const Case cases[] = {
        {"no sweep still solves twists", Scene::twisted, 10, 0, 0},
        {"one sweep", Scene::contradicting, 10, 1, 1},
        {"min above max never tests", Scene::at_rest, 20, 7, 7},
        {"within bounds stops at min", Scene::at_rest, 10, 1000, 10},
        {"within bounds stops at once for min 1", Scene::at_rest, 1, 1000, 1},
        {"within bounds, min 0", Scene::at_rest, 0, 1000, 1},
        {"a stall stops at the second sweep", Scene::contradicting, 1, 1000, 2},
        {"a stall stops no earlier than min", Scene::contradicting, 5, 1000, 5},
        {"a NaN runs every sweep", Scene::nan, 1, 40, 40},
        {"empty groups", Scene::empty, 3, 1000, 3},
    };
    for (const auto& c : cases) {
        auto island = stopRuleIsland(c.scene);
        const auto before = island.system.points;
        Equilibrate_settings settings;
        settings.min_iterations = c.min_iterations;
        settings.max_iterations = c.max_iterations;
        EXPECT_EQ(rig_engine::linearized_relaxation(island.system, settings), c.sweeps) << c.name;
        if (c.scene == Scene::twisted) {
            EXPECT_NE(island.system.points, before) << c.name;
        }
    }
}

TEST(LinearizedRelaxation, AnExceptionOfAKindLeavesAtOnce) {
    sk::Builder b;
    const auto frames = b.bones(sk::line({0, 0, 0}, {0, 3, 0}, 1), Vector3d::UnitZ(), 1.0);
    const int p = b.point({1, 1, 1});
    b.point_on_frame(frames[0], p);
    auto island = sk::finish(b, 1.0, {});
    auto& f = island.system.constraints.frames[0];
    island.system.points[static_cast<std::size_t>(f.axis_point)] =
        island.system.points[static_cast<std::size_t>(f.origin)];
    EXPECT_THROW(rig_engine::linearized_relaxation(island.system, Equilibrate_settings{}), common::ZvkException);
}

}  // namespace
