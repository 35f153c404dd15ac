#include "rig_engine/ik/force_ik.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include <Eigen/Eigenvalues>
#include <tbb/parallel_for.h>

#include "logger/scoped_logger.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/ik/spring_descent.h"

namespace rig_engine::articulated_skeleton {

namespace force_ik_detail {

namespace {

using Eigen::Matrix3d;
using Eigen::Quaterniond;
using Eigen::Vector3d;

int findRoot(std::vector<int>& link, int i) {
    while (link[i] != i) {
        link[i] = link[link[i]];
        i = link[i];
    }
    return i;
}

void unite(std::vector<int>& link, int a, int b) {
    a = findRoot(link, a);
    b = findRoot(link, b);
    if (a != b) link[std::max(a, b)] = std::min(a, b);
}

// Component labels numbered by their first element, as a depth-first search in element order
// numbers them.
std::vector<int> labelComponents(std::vector<int>& link, int& count) {
    std::vector<int> label(link.size(), -1);
    std::vector<int> ofRoot(link.size(), -1);
    count = 0;
    for (std::size_t i = 0; i < link.size(); ++i) {
        const int root = findRoot(link, static_cast<int>(i));
        if (ofRoot[root] < 0) ofRoot[root] = count++;
        label[i] = ofRoot[root];
    }
    return label;
}

// A point of a body, in its group's frame.
Vector3d inGroupFrame(const Group_body& group, const Vector3d& bodyPosition, const Quaterniond& bodyRotation,
                      const Vector3d& point) {
    return group.rotation.inverse() * (bodyPosition + bodyRotation * point - group.position);
}

}  // namespace

Groups rigid_groups(const std::vector<int>& parents) {
    const int n = static_cast<int>(parents.size());
    std::vector<int> link(parents.size());
    std::iota(link.begin(), link.end(), 0);
    for (int i = 0; i < n; ++i) {
        const int parent = parents[i];
        if (parent == i) continue;
        if (parent < 0 || parent >= n)
            throw std::out_of_range("Parent of body " + std::to_string(i) + " is out of range");
        unite(link, i, parent);
    }
    Groups groups;
    int count = 0;
    groups.of_body = labelComponents(link, count);
    groups.members.resize(count);
    for (int i = 0; i < n; ++i) groups.members[groups.of_body[i]].push_back(i);
    return groups;
}

Group_body combine_bodies(const std::vector<int>& members, const std::vector<Vector3d>& positions,
                          const std::vector<Quaterniond>& rotations, const std::vector<double>& masses,
                          const std::vector<Vector3d>& inertias) {
    if (members.size() == 1) {
        const int i = members.front();
        return {positions[i], rotations[i], masses[i], inertias[i]};
    }
    Group_body group;
    for (int i : members) {
        group.mass += masses[i];
        group.position += masses[i] * positions[i];
    }
    group.position /= group.mass;
    Matrix3d tensor = Matrix3d::Zero();
    for (int i : members) {
        const Matrix3d r = rotations[i].toRotationMatrix();
        const Vector3d offset = positions[i] - group.position;
        // The body's own tensor turned to the world, moved to the centre by the parallel-axis theorem.
        tensor += r * inertias[i].asDiagonal() * r.transpose() +
                  masses[i] * (offset.squaredNorm() * Matrix3d::Identity() - offset * offset.transpose());
    }
    const Eigen::SelfAdjointEigenSolver<Matrix3d> solver(tensor);
    group.moments = solver.eigenvalues();
    Matrix3d axes = solver.eigenvectors();
    axes.col(2) *= axes.determinant();
    group.rotation = Quaterniond(axes);
    return group;
}

Islands build_islands(const Groups& groups, const std::vector<Group_body>& group_bodies,
                      const std::vector<Vector3d>& positions, const std::vector<Quaterniond>& rotations,
                      const std::vector<Joint>& joints, const std::vector<End_effector>& end_effectors,
                      const std::vector<Center_of_mass>& centers_of_mass) {
    const int groupCount = static_cast<int>(group_bodies.size());
    // The joints between each pair of groups, pairs in order of their first joint.
    std::map<std::pair<int, int>, std::size_t> edgeOfPair;
    std::vector<std::vector<std::size_t>> edges;
    std::vector<int> link(group_bodies.size());
    std::iota(link.begin(), link.end(), 0);
    for (std::size_t j = 0; j < joints.size(); ++j) {
        const int ga = groups.of_body.at(joints[j].body_a);
        const int gb = groups.of_body.at(joints[j].body_b);
        if (ga == gb) continue;
        const auto [it, added] = edgeOfPair.try_emplace({std::min(ga, gb), std::max(ga, gb)}, edges.size());
        if (added) edges.emplace_back();
        edges[it->second].push_back(j);
        unite(link, ga, gb);
    }
    Islands islands;
    int islandCount = 0;
    islands.of_group = labelComponents(link, islandCount);
    islands.groups.resize(islandCount);
    for (int g = 0; g < groupCount; ++g) islands.groups[islands.of_group[g]].push_back(g);

    Index shared;
    for (const Group_body& group : group_bodies) {
        shared.positions.push_back(group.position);
        shared.rotations.push_back(group.rotation);
        shared.masses.push_back(group.mass);
        shared.inertias.push_back(group.moments);
    }
    islands.problems.assign(islandCount, shared);

    // Joint j's side of body b (j.body_a or j.body_b) as (group, point in the group's frame).
    auto side = [&](int body, const Vector3d& point) {
        const int g = groups.of_body.at(body);
        return std::pair{g, inGroupFrame(group_bodies[g], positions.at(body), rotations.at(body), point)};
    };
    for (const auto& edge : edges) {
        const Joint& first = joints[edge.front()];
        const int ga = groups.of_body[first.body_a];
        Index& island = islands.problems[islands.of_group[ga]];
        if (edge.size() == 2) {
            const Joint& second = joints[edge.back()];
            auto [a1g, a1] = side(first.body_a, first.point_a);
            auto [b1g, b1] = side(first.body_b, first.point_b);
            auto [a2g, a2] = side(second.body_a, second.point_a);
            auto [b2g, b2] = side(second.body_b, second.point_b);
            // The hinge pairs each joint's point on ga with its point on the other group, in
            // whichever order the second joint names the groups.
            if (a2g != ga) std::swap(a2, b2);
            island.hinge_springs.push_back({ga, a1, a2, b1g, b1, b2});
        } else {
            for (std::size_t j : edge) {
                auto [ag, a] = side(joints[j].body_a, joints[j].point_a);
                auto [bg, b] = side(joints[j].body_b, joints[j].point_b);
                island.ball_springs.push_back({ag, a, bg, b});
            }
        }
    }
    for (const End_effector& effector : end_effectors) {
        const auto [g, point] = side(effector.body, effector.point);
        islands.problems[islands.of_group[g]].fix_springs.push_back({g, point, effector.target});
    }
    for (const Center_of_mass& com : centers_of_mass) {
        if (com.bodies.empty()) continue;
        std::vector<char> listed(positions.size(), 0);
        for (int body : com.bodies) listed.at(body) = 1;
        std::vector<int> touched;
        bool whole = true;
        for (int body : com.bodies) {
            const int g = groups.of_body.at(body);
            if (std::find(touched.begin(), touched.end(), g) != touched.end()) continue;
            touched.push_back(g);
            for (int member : groups.members[g]) whole = whole && listed[member];
        }
        if (!whole) continue;
        for (Index& island : islands.problems) island.com_springs.push_back({touched, com.target});
    }
    return islands;
}

}  // namespace force_ik_detail

void ik_solve(std::vector<Eigen::Vector3d>& positions, std::vector<Eigen::Quaterniond>& rotations,
              std::vector<double> masses, std::vector<Eigen::Vector3d> inertias, const std::vector<int>& parents,
              const std::vector<Joint>& joints, const std::vector<End_effector>& end_effectors,
              const std::vector<Center_of_mass>& centers_of_mass, const Equilibrate_settings& settings,
              Descent_report* report) {
    using namespace force_ik_detail;
    const std::size_t n = positions.size();
    VK_CHECK(rotations.size() == n && masses.size() == n && inertias.size() == n && parents.size() == n,
             "every body needs a rotation, a mass, moments and a parent");
    const Groups groups = rigid_groups(parents);
    std::vector<Group_body> initial;
    initial.reserve(groups.members.size());
    for (const auto& members : groups.members) {
        initial.push_back(combine_bodies(members, positions, rotations, masses, inertias));
    }
    Islands islands = build_islands(groups, initial, positions, rotations, joints, end_effectors, centers_of_mass);
    const int count = settings.max_iterations;
    std::vector<Descent_report> reports(islands.problems.size());
    if (islands.problems.size() == 1) {
        reports.front() = descend(islands.problems.front(), count);
    } else {
        tbb::parallel_for(std::size_t{0}, islands.problems.size(),
                          [&](std::size_t k) { reports[k] = descend(islands.problems[k], count); });
    }
    if (report) {
        for (const auto& r : reports) {
            report->evaluations += r.evaluations;
            report->trials += r.trials;
            report->accepted += r.accepted;
            report->energy += r.energy;
        }
    }
    std::vector<Group_body> solved = initial;
    for (std::size_t k = 0; k < islands.problems.size(); ++k) {
        for (int g : islands.groups[k]) {
            solved[g].position = islands.problems[k].positions[g];
            solved[g].rotation = islands.problems[k].rotations[g];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Group_body& from = initial[groups.of_body[i]];
        const Group_body& to = solved[groups.of_body[i]];
        const Eigen::Quaterniond back = from.rotation.inverse();
        positions[i] = to.position + to.rotation * (back * (positions[i] - from.position));
        rotations[i] = (to.rotation * back) * rotations[i];
    }
}

}  // namespace rig_engine::articulated_skeleton
