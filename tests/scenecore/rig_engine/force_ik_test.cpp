#include "rig_engine/ik/force_ik.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "support/python_reference.h"

namespace {

using Eigen::AngleAxisd;
using Eigen::Quaterniond;
using Eigen::Vector3d;
using namespace rig_engine::articulated_skeleton;
namespace detail = rig_engine::articulated_skeleton::force_ik_detail;

Vector3d randomVector(std::mt19937& random, double scale = 1.0) {
    std::normal_distribution<double> normal;
    return scale * Vector3d(normal(random), normal(random), normal(random));
}

Quaterniond randomRotation(std::mt19937& random) {
    std::normal_distribution<double> normal;
    return Quaterniond(Eigen::Vector4d(normal(random), normal(random), normal(random), normal(random))).normalized();
}

// Reads n, the parents, then pairs of joined bodies; prints networkx's component index of every
// body (groups), then of every group in the graph of joints between groups (islands).
constexpr const char* kComponents = R"(
import sys, networkx as nx
v = [int(float(x)) for x in open(sys.argv[1]).read().split()]
n = v[0]; parents = v[1:1 + n]; pairs = v[1 + n:]
G = nx.Graph(); G.add_nodes_from(range(n))
G.add_edges_from((i, p) for i, p in enumerate(parents) if p != i)
group = {}
for k, c in enumerate(nx.connected_components(G)):
    for b in c: group[b] = k
H = nx.Graph(); H.add_nodes_from(range(len(set(group.values()))))
for a, b in zip(pairs[0::2], pairs[1::2]):
    if group[a] != group[b]: H.add_edge(group[a], group[b])
island = {}
for k, c in enumerate(nx.connected_components(H)):
    for g in c: island[g] = k
print(' '.join(str(group[i]) for i in range(n)), ' '.join(str(island[g]) for g in range(H.number_of_nodes())))
)";

TEST(ForceIkTest, GroupsAndIslandsMatchNetworkx) {
    std::mt19937 random(17);
    for (int round = 0; round < 6; ++round) {
        const int n = 5 + 6 * round;
        std::uniform_int_distribution<int> body(0, n - 1);
        std::vector<int> parents(n);
        for (int i = 0; i < n; ++i) parents[i] = body(random) % 3 == 0 ? body(random) : i;
        std::vector<Joint> joints(static_cast<std::size_t>(n / 3));
        for (auto& j : joints) j = {body(random), Vector3d::Zero(), body(random), Vector3d::Zero()};
        std::vector<double> input{static_cast<double>(n)};
        for (int p : parents) input.push_back(p);
        for (const auto& j : joints) input.insert(input.end(), {double(j.body_a), double(j.body_b)});
        const auto reference = vk_test::runPython(kComponents, input);
        const auto groups = detail::rigid_groups(parents);
        ASSERT_GE(reference.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) EXPECT_EQ(groups.of_body[i], reference[i]) << round << " body " << i;
        for (const auto& members : groups.members) EXPECT_TRUE(std::is_sorted(members.begin(), members.end()));
        const std::size_t groupCount = groups.members.size();
        std::vector<detail::Group_body> bodies(groupCount);
        const std::vector<Vector3d> positions(n, Vector3d::Zero());
        const std::vector<Quaterniond> rotations(n, Quaterniond::Identity());
        const auto islands = detail::build_islands(groups, bodies, positions, rotations, joints, {}, {});
        ASSERT_EQ(reference.size(), n + groupCount);
        for (std::size_t g = 0; g < groupCount; ++g) EXPECT_EQ(islands.of_group[g], reference[n + g]) << round;
        EXPECT_EQ(islands.problems.size(), islands.groups.size());
    }
}

// Reads bodies (mass, position, quaternion x y z w, moments); prints numpy's eigenvalues and
// eigenvectors (columns, row-major) of the parallel-axis inertia tensor about the centre.
constexpr const char* kInertia = R"(
import sys, numpy as np
v = np.array([float(x) for x in open(sys.argv[1]).read().split()]).reshape(-1, 11)
m = v[:, 0]; x = v[:, 1:4]; q = v[:, 4:8]; I = v[:, 8:11]
c = (m[:, None] * x).sum(0) / m.sum()
def R(q):
    x, y, z, w = q
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])
T = sum(R(q[i]) @ np.diag(I[i]) @ R(q[i]).T + m[i] * ((x[i] - c) @ (x[i] - c) * np.eye(3) - np.outer(x[i] - c, x[i] - c))
        for i in range(len(m)))
w, V = np.linalg.eigh(T)
print(' '.join(repr(float(t)) for t in list(c) + list(w) + list(V.flatten())))
)";

TEST(ForceIkTest, GroupInertiaFollowsTheParallelAxisTheorem) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> positive(0.5, 3.0);
    for (int size : {2, 3, 5}) {
        std::vector<Vector3d> positions, inertias;
        std::vector<Quaterniond> rotations;
        std::vector<double> masses, input;
        std::vector<int> members;
        for (int i = 0; i < size; ++i) {
            members.push_back(i);
            positions.push_back(randomVector(random));
            rotations.push_back(randomRotation(random));
            masses.push_back(positive(random));
            inertias.push_back(Vector3d(positive(random), positive(random), positive(random)));
            input.push_back(masses.back());
            input.insert(input.end(), positions.back().data(), positions.back().data() + 3);
            input.insert(input.end(), rotations.back().coeffs().data(), rotations.back().coeffs().data() + 4);
            input.insert(input.end(), inertias.back().data(), inertias.back().data() + 3);
        }
        const auto reference = vk_test::runPython(kInertia, input);
        ASSERT_EQ(reference.size(), 15u);
        const auto group = detail::combine_bodies(members, positions, rotations, masses, inertias);
        EXPECT_NEAR(group.mass, std::accumulate(masses.begin(), masses.end(), 0.0), 1e-12);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(group.position[k], reference[k], 1e-12);
            EXPECT_NEAR(group.moments[k], reference[3 + k], 1e-10);
        }
        const Eigen::Matrix3d axes = group.rotation.toRotationMatrix();
        EXPECT_NEAR(axes.determinant(), 1.0, 1e-12);
        for (int k = 0; k < 3; ++k) {
            const Vector3d numpyAxis(reference[6 + k], reference[9 + k], reference[12 + k]);
            EXPECT_NEAR(std::abs(axes.col(k).dot(numpyAxis)), 1.0, 1e-10) << size << " axis " << k;
        }
    }
}

Equilibrate_settings settings(int iterations = 1000) {
    Equilibrate_settings s;
    s.max_iterations = iterations;
    return s;
}

// A chain of unit-mass boxes along X, each joined to the next at their shared face.
struct Rig {
    std::vector<Vector3d> positions;
    std::vector<Quaterniond> rotations;
    std::vector<double> masses;
    std::vector<Vector3d> inertias;
    std::vector<int> parents;
    std::vector<Joint> joints;

    explicit Rig(int n) {
        for (int i = 0; i < n; ++i) {
            positions.push_back(Vector3d(i, 0, 0));
            rotations.push_back(Quaterniond::Identity());
            masses.push_back(1.0);
            inertias.push_back(Vector3d(0.1, 0.2, 0.2));
            parents.push_back(i);
            if (i > 0) joints.push_back({i - 1, Vector3d(0.5, 0, 0), i, Vector3d(-0.5, 0, 0)});
        }
    }
    void solve(const std::vector<End_effector>& effectors, const std::vector<Center_of_mass>& coms = {},
               int iterations = 1000) {
        ik_solve(positions, rotations, masses, inertias, parents, joints, effectors, coms, settings(iterations));
    }
};

TEST(ForceIkTest, WithoutSpringsEveryBodyKeepsItsPose) {
    Rig rig(4);
    rig.joints.clear();
    rig.parents[3] = 2;
    std::mt19937 random(1);
    for (auto& q : rig.rotations) q = randomRotation(random);
    const Rig start = rig;
    rig.solve({});
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(rig.positions[i].isApprox(start.positions[i], 1e-12)) << i;
        EXPECT_TRUE(rig.rotations[i].isApprox(start.rotations[i], 1e-12)) << i;
    }
}

TEST(ForceIkTest, GroupedBodiesKeepTheirRelativePoses) {
    Rig rig(6);
    std::mt19937 random(2);
    for (auto& q : rig.rotations) q = randomRotation(random);
    rig.parents[2] = 1;
    rig.parents[3] = 2;
    rig.parents[5] = 4;
    const Rig start = rig;
    rig.solve({{0, Vector3d(-0.5, 0, 0), Vector3d(-1, 1, 0)}, {5, Vector3d(0.5, 0, 0), Vector3d(3, 2, 1)}});
    EXPECT_GT((rig.positions[0] - start.positions[0]).norm(), 0.1);
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}, std::pair{4, 5}}) {
        const auto relative = [](const Rig& r, int i, int j) {
            return std::pair{Vector3d(r.rotations[i].inverse() * (r.positions[j] - r.positions[i])),
                             Quaterniond(r.rotations[i].inverse() * r.rotations[j])};
        };
        const auto before = relative(start, a, b), after = relative(rig, a, b);
        EXPECT_LT((after.first - before.first).norm(), 1e-12) << a << b;
        EXPECT_LT((after.second.coeffs() - before.second.coeffs()).norm(), 1e-12) << a << b;
    }
}

TEST(ForceIkTest, JointCountBetweenTwoGroupsChoosesTheSpringKind) {
    struct Case {
        int joints, balls, hinges;
    };
    for (const auto& c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 3, 0}, Case{4, 4, 0}}) {
        Rig rig(2);
        rig.joints.clear();
        for (int j = 0; j < c.joints; ++j) {
            rig.joints.push_back({0, Vector3d(0.5, j, 0), 1, Vector3d(-0.5, j, 0)});
        }
        const auto groups = detail::rigid_groups(rig.parents);
        std::vector<detail::Group_body> bodies;
        for (const auto& m : groups.members) {
            bodies.push_back(detail::combine_bodies(m, rig.positions, rig.rotations, rig.masses, rig.inertias));
        }
        const auto islands = detail::build_islands(groups, bodies, rig.positions, rig.rotations, rig.joints, {}, {});
        ASSERT_EQ(islands.problems.size(), 1u);
        EXPECT_EQ(islands.problems[0].ball_springs.size(), static_cast<std::size_t>(c.balls)) << c.joints;
        EXPECT_EQ(islands.problems[0].hinge_springs.size(), static_cast<std::size_t>(c.hinges)) << c.joints;
    }
}

// A hinge's second joint naming the two groups the other way round used to pair points across
// the hinge, posing the bodies wrongly without an error.
TEST(ForceIkTest, HingeJointNamingTheGroupsReversedPairsItsOwnPoints) {
    const auto solveHinge = [](bool reversed) {
        Rig rig(2);
        rig.joints = {{0, Vector3d(0.5, 0, -0.5), 1, Vector3d(-0.5, 0, -0.5)}};
        if (reversed) {
            rig.joints.push_back({1, Vector3d(-0.5, 0, 0.5), 0, Vector3d(0.5, 0, 0.5)});
        } else {
            rig.joints.push_back({0, Vector3d(0.5, 0, 0.5), 1, Vector3d(-0.5, 0, 0.5)});
        }
        rig.solve({{1, Vector3d(0.5, 0, 0), Vector3d(1.2, 0.9, 0)}, {0, Vector3d(-0.5, 0, 0), Vector3d(-0.5, 0, 0)}});
        return rig;
    };
    const Rig expected = solveHinge(false), reversed = solveHinge(true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(reversed.positions[i].isApprox(expected.positions[i], 1e-12)) << i;
        EXPECT_TRUE(reversed.rotations[i].isApprox(expected.rotations[i], 1e-12)) << i;
    }
    // The hinge holds: both joint points still meet.
    for (const auto& j : expected.joints) {
        const Vector3d a = expected.positions[j.body_a] + expected.rotations[j.body_a] * j.point_a;
        const Vector3d b = expected.positions[j.body_b] + expected.rotations[j.body_b] * j.point_b;
        EXPECT_LT((a - b).norm(), 0.05);
    }
}

TEST(ForceIkTest, PartialCenterOfMassIsDropped) {
    Rig rig(3);
    rig.joints.clear();
    rig.parents[1] = 0;
    const Rig start = rig;
    rig.solve({}, {{{0}, Vector3d(5, 5, 5)}, {{}, Vector3d(1, 1, 1)}});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rig.positions[i].isApprox(start.positions[i], 1e-12)) << i;
    // The whole group is pulled.
    rig.solve({}, {{{1, 0}, Vector3d(5, 5, 5)}});
    EXPECT_LT(((rig.positions[0] + rig.positions[1]) / 2 - Vector3d(5, 5, 5)).norm(), 1e-3);
    EXPECT_EQ(rig.positions[2], start.positions[2]);
}

TEST(ForceIkTest, CenterOfMassAcrossIslandsPullsBoth) {
    Rig rig(2);
    rig.joints.clear();
    rig.solve({}, {{{0, 1}, Vector3d(0.5, 3, 0)}});
    EXPECT_LT(((rig.positions[0] + rig.positions[1]) / 2 - Vector3d(0.5, 3, 0)).norm(), 1e-3);
    EXPECT_NEAR(rig.positions[0].y(), rig.positions[1].y(), 1e-9);
}

TEST(ForceIkTest, JointInsideOneGroupHasNoEffect) {
    Rig rig(2);
    rig.parents[1] = 0;
    rig.joints = {{0, Vector3d(5, 0, 0), 1, Vector3d(-5, 0, 0)}};
    const Rig start = rig;
    rig.solve({});
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(rig.positions[i].isApprox(start.positions[i], 1e-12)) << i;
}

TEST(ForceIkTest, OutOfRangeBodyThrowsAndLeavesPosesUnchanged) {
    Rig rig(3);
    const Rig start = rig;
    rig.joints.push_back({0, Vector3d::Zero(), 7, Vector3d::Zero()});
    EXPECT_THROW(rig.solve({}), std::out_of_range);
    rig.joints.pop_back();
    EXPECT_THROW(rig.solve({{3, Vector3d::Zero(), Vector3d::Zero()}}), std::out_of_range);
    EXPECT_THROW(rig.solve({}, {{{0, -1}, Vector3d::Zero()}}), std::out_of_range);
    EXPECT_EQ(rig.positions, start.positions);
}

TEST(ForceIkTest, EndEffectorsPoseAJoinedChain) {
    Rig rig(4);
    const Vector3d target(1.5, 2.0, 0.5);
    rig.solve({{0, Vector3d(-0.5, 0, 0), Vector3d(-0.5, 0, 0)}, {3, Vector3d(0.5, 0, 0), target}});
    const Vector3d end = rig.positions[3] + rig.rotations[3] * Vector3d(0.5, 0, 0);
    EXPECT_LT((end - target).norm(), 0.05);
    for (const auto& j : rig.joints) {
        const Vector3d a = rig.positions[j.body_a] + rig.rotations[j.body_a] * j.point_a;
        const Vector3d b = rig.positions[j.body_b] + rig.rotations[j.body_b] * j.point_b;
        EXPECT_LT((a - b).norm(), 0.05);
    }
}

}  // namespace
