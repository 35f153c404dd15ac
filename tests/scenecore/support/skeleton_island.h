#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "rig_engine/articulated_skeleton/system_geometry.h"
#include "rig_engine/articulated_skeleton/system_types.h"
#include "rig_engine/equilibrate/constraint/rotation_limits.h"

// Constraint systems built by hand for the relaxation's tests and benchmarks: what the island
// builder does (groups by kind and chain, bindings per pass), and a humanoid island.
namespace vk_test::skeleton {

namespace st = rig_engine::articulated_skeleton::system_types;
using Eigen::Vector3d;

// Fills the main group and one group per chain, kind by kind and in index order.
inline void make_groups(st::System& system) {
    auto& c = system.constraints;
    system.group.constraints.clear();
    system.chain_groups.assign(c.chains.size(), {});
    const auto add = [&](auto index, std::optional<int> chain) {
        auto& group = chain ? system.chain_groups[static_cast<std::size_t>(*chain)] : system.group;
        group.constraints.emplace_back(index);
    };
    const auto kind = [&](const auto& records, auto tag) {
        using K = typename std::remove_cvref_t<decltype(records)>::value_type;
        (void)tag;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const st::Index<K> index{static_cast<int>(i)};
            add(index, K::find_chain_index(c, index));
        }
    };
    kind(c.frames, 0);
    kind(c.points_on_frames, 1);
    kind(c.connections, 2);
    kind(c.rotation_constraints, 3);
    kind(c.translation_constraints, 4);
    kind(c.rotation_limits_constraints, 5);
    kind(c.distance_limit_constraints, 6);
    kind(c.transformation_constraints, 7);
    kind(c.pole_constraints, 8);
    kind(c.orthogonal_additional_constraints, 9);
}

template <class I>
struct Kind_of;
template <class K>
struct Kind_of<st::Index<K>> {
    using type = K;
};

inline void bind_entry(const st::Constraint_system& c, st::Constraint_bindings& b,
                       const st::Constraint_reference& entry, const st::Movable& flags) {
    std::visit(
        [&](auto index) {
            using K = typename Kind_of<decltype(index)>::type;
            K::get_binding(b, index) = K::make_binding(c, K::get(c, index), flags);
        },
        entry);
}

// A fresh binding per constraint from the movable flags; a chain's start and end points count
// as not movable while its own group is bound.
inline void bind(st::System& system, const st::Movable& movable) {
    const auto& c = system.constraints;
    st::Constraint_bindings b;
    b.frames.resize(c.frames.size());
    b.points_on_frames.resize(c.points_on_frames.size());
    b.connections.resize(c.connections.size());
    b.rotation_constraints.resize(c.rotation_constraints.size());
    b.translation_constraints.resize(c.translation_constraints.size());
    b.rotation_limits_constraints.resize(c.rotation_limits_constraints.size());
    b.distance_limit_constraints.resize(c.distance_limit_constraints.size());
    b.transformation_constraints.resize(c.transformation_constraints.size());
    b.pole_constraints.resize(c.pole_constraints.size());
    b.orthogonal_additional_constraints.resize(c.orthogonal_additional_constraints.size());
    for (const auto& entry : system.group.constraints) bind_entry(c, b, entry, movable);
    for (std::size_t i = 0; i < c.chains.size(); ++i) {
        st::Movable flags = movable;
        flags[static_cast<std::size_t>(c.chains[i].start_point)] = false;
        flags[static_cast<std::size_t>(c.chains[i].end_point)] = false;
        for (const auto& entry : system.chain_groups[i].constraints) bind_entry(c, b, entry, flags);
    }
    for (const auto& s : c.stiff_chains) b.stiff_chains.push_back(st::Stiff_chain::make_binding(c, s, movable));
    for (const auto& t : c.additional_twists) {
        b.additional_twists.push_back(st::Additional_twist::make_binding(c, t, movable));
    }
    system.bindings = std::move(b);
}

// Builds a system by hand: points first, then frames and constraints whose rest values are read
// from the points as they are.
class Builder {
public:
    st::System system;

    int point(const Vector3d& position) {
        system.points.push_back(position);
        system.cached_points.push_back(position);
        return static_cast<int>(system.points.size()) - 1;
    }

    // A frame whose rest length, radius and offset are those of its points now.
    int frame(int origin, int axis, int third) {
        st::Frame f{origin, axis, third, 0.0, 0.0, 0.0};
        const Vector3d d = at(axis) - at(origin);
        f.length = d.norm();
        const Vector3d Z = d / f.length;
        const Vector3d b = at(third) - at(origin);
        f.third_offset = b.dot(Z);
        f.third_radius = (b - Z * f.third_offset).norm();
        system.constraints.frames.push_back(f);
        return static_cast<int>(system.constraints.frames.size()) - 1;
    }

    // A point-on-frame constraint holding point where it is now on the frame.
    int point_on_frame(int frame, int point) {
        const auto T = st::frame_to_transform(system.constraints.frames[static_cast<std::size_t>(frame)], system);
        const Vector3d local = T.rotation.conjugate() * (at(point) - T.translation);
        system.constraints.points_on_frames.push_back({st::Index<st::Frame>{frame}, point, local});
        return static_cast<int>(system.constraints.points_on_frames.size()) - 1;
    }

    // Frames along joints (joint i to joint i + 1), each third point off its bone by side·radius;
    // the first joint may be an existing point. Returns the frame indices.
    std::vector<int> bones(const std::vector<Vector3d>& joints, const Vector3d& side, double radius,
                           int first_joint = -1) {
        std::vector<int> points;
        points.push_back(first_joint >= 0 ? first_joint : point(joints.front()));
        for (std::size_t i = 1; i < joints.size(); ++i) points.push_back(point(joints[i]));
        std::vector<int> frames;
        for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
            const Vector3d along = joints[i + 1] - joints[i];
            const int third = point(joints[i] + 0.3 * along + side * radius);
            frames.push_back(frame(points[i], points[i + 1], third));
        }
        return frames;
    }

    int chain(const std::vector<int>& frames) {
        const auto& f = system.constraints.frames;
        system.constraints.chains.push_back({frames, f[static_cast<std::size_t>(frames.front())].origin,
                                             f[static_cast<std::size_t>(frames.back())].axis_point});
        return static_cast<int>(system.constraints.chains.size()) - 1;
    }

    // The origin of child_frame joined to parent_frame where it is now.
    int connection(int parent_frame, int child_frame) {
        const auto& f = system.constraints.frames;
        const int child_origin = f[static_cast<std::size_t>(child_frame)].origin;
        const int tip = point_on_frame(parent_frame, child_origin);
        const int root = point_on_frame(child_frame, child_origin);
        system.constraints.connections.push_back(
            {st::Index<st::Point_on_frame>{tip}, st::Index<st::Point_on_frame>{root}, true, true});
        return static_cast<int>(system.constraints.connections.size()) - 1;
    }

    // Limits on the rotation of child relative to parent: its current angles ± the margins.
    int limits(int parent, int child, const Vector3d& below, const Vector3d& above);

    // A pole keeping the chain in the plane of its axis and its current bend.
    int pole(int chain) {
        const auto& c = system.constraints.chains[static_cast<std::size_t>(chain)];
        const auto& f = system.constraints.frames;
        const Vector3d start = at(f[static_cast<std::size_t>(c.frames.front())].origin);
        const Vector3d end = at(f[static_cast<std::size_t>(c.frames.back())].axis_point);
        const Vector3d middle = at(f[static_cast<std::size_t>(c.frames[c.frames.size() / 2])].origin);
        const Vector3d axis = (end - start).normalized();
        Vector3d bend = (middle - start) - axis * axis.dot(middle - start);
        if (bend.norm() < 1e-6) bend = at(f[static_cast<std::size_t>(c.frames.front())].third_point) - start;
        system.constraints.pole_constraints.push_back({chain, bend});
        return static_cast<int>(system.constraints.pole_constraints.size()) - 1;
    }

    const Vector3d& at(int point) const { return system.points[static_cast<std::size_t>(point)]; }
};

inline int Builder::limits(int parent, int child, const Vector3d& below, const Vector3d& above) {
    const auto& f = system.constraints.frames;
    const auto P = st::frame_to_transform(f[static_cast<std::size_t>(parent)], system);
    const auto C = st::frame_to_transform(f[static_cast<std::size_t>(child)], system);
    const Eigen::Quaterniond N = P.rotation.conjugate() * C.rotation;
    const Vector3d zyx = st::rotation_limits::euler_zyx(N.toRotationMatrix());
    const Vector3d xyz(zyx[2], zyx[1], zyx[0]);
    st::Rotation_limits_constraint limit;
    limit.parent_frame = st::Index<st::Frame>{parent};
    limit.child_frame = st::Index<st::Frame>{child};
    limit.min_angles = xyz - below;
    limit.max_angles = xyz + above;
    limit.affects_parent = true;
    limit.affects_child = true;
    system.constraints.rotation_limits_constraints.push_back(limit);
    return static_cast<int>(system.constraints.rotation_limits_constraints.size()) - 1;
}

// Joints from a to b in count equal steps (count + 1 joints).
inline std::vector<Vector3d> line(const Vector3d& a, const Vector3d& b, int count) {
    std::vector<Vector3d> joints;
    for (int i = 0; i <= count; ++i) joints.push_back(a + (b - a) * (static_cast<double>(i) / count));
    return joints;
}

// Joints along two segments a → b → c.
inline std::vector<Vector3d> limb(const Vector3d& a, const Vector3d& b, const Vector3d& c, int first, int second) {
    auto joints = line(a, b, first);
    const auto rest = line(b, c, second);
    joints.insert(joints.end(), rest.begin() + 1, rest.end());
    return joints;
}

// A built island with what its tests check.
struct Island {
    st::System system;
    st::Movable movable;
    // Typical bone length (scene units).
    double bone_length = 0.0;
};

// Moves every movable point by a random offset of length up to fraction · bone_length; the
// cached pose becomes the perturbed one.
inline void perturb(Island& island, double fraction, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (std::size_t i = 0; i < island.system.points.size(); ++i) {
        if (!island.movable[i]) continue;
        Vector3d offset;
        do {
            offset = Vector3d(uniform(random), uniform(random), uniform(random));
        } while (offset.squaredNorm() > 1.0);
        island.system.points[i] += offset * (fraction * island.bone_length);
    }
    island.system.cached_points = island.system.points;
}

// Built in centimetres, the islands are solved in metres: the scale of the relaxation's default
// tolerances.
inline void to_metres(Builder& builder) {
    constexpr double k = 0.01;
    auto& s = builder.system;
    for (auto& p : s.points) p *= k;
    s.cached_points = s.points;
    for (auto& f : s.constraints.frames) {
        f.length *= k;
        f.third_radius *= k;
        f.third_offset *= k;
    }
    for (auto& p : s.constraints.points_on_frames) p.local *= k;
    for (auto& d : s.constraints.distance_limit_constraints) {
        d.min_distance *= static_cast<float>(k);
        d.max_distance *= static_cast<float>(k);
    }
}

inline Island finish(Builder& builder, double bone_length, const std::vector<int>& pinned) {
    to_metres(builder);
    bone_length *= 0.01;
    Island island;
    island.movable.assign(builder.system.points.size(), true);
    for (int p : pinned) island.movable[static_cast<std::size_t>(p)] = false;
    island.bone_length = bone_length;
    make_groups(builder.system);
    bind(builder.system, island.movable);
    island.system = std::move(builder.system);
    return island;
}

// Three runs of ten frames along an arc in the XY plane, joined end to start by connections,
// one chain over all thirty with a pole; limits between neighbouring frames; a twist over the
// middle run; the root pinned.
inline Island thirty_frame_chain() {
    Builder b;
    std::vector<int> all;
    std::vector<std::vector<int>> runs;
    for (int c = 0; c < 3; ++c) {
        std::vector<Vector3d> joints;
        for (int i = 0; i <= 10; ++i) {
            const double t = (c * 10 + i) * 0.05;
            joints.emplace_back(40.0 * std::sin(t), 40.0 * (1.0 - std::cos(t)), 0.0);
        }
        const auto frames = b.bones(joints, Vector3d::UnitZ(), 1.0);
        if (!runs.empty()) b.connection(runs.back().back(), frames.front());
        runs.push_back(frames);
        all.insert(all.end(), frames.begin(), frames.end());
    }
    b.pole(b.chain(all));
    for (const auto& run : runs) {
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            b.limits(run[i], run[i + 1], Vector3d::Constant(0.6), Vector3d::Constant(0.6));
        }
    }
    st::Additional_twist twist;
    for (int f : runs[1]) twist.frames.push_back(st::Index<st::Frame>{f});
    b.system.constraints.additional_twists.push_back(twist);
    const auto& first = b.system.constraints.frames[static_cast<std::size_t>(all.front())];
    return finish(b, 2.0, {first.origin, first.third_point});
}

// A humanoid island: spine, neck, clavicles, arms, hands, legs and feet (68 frames) joined by
// connections, the limbs (upper and lower arm, upper and lower leg) as chains; a marker point on every frame held by a
// point-on-frame constraint and a distance limit; limb poles; elbow and knee limits tight off the bending axis, loose
// limits at every other joint; a twist over each forearm; the feet pinned.
inline Island humanoid() {
    Builder b;
    const auto limitsAlong = [&](const std::vector<int>& frames) {
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            b.limits(frames[i], frames[i + 1], Vector3d::Constant(0.5), Vector3d::Constant(0.5));
        }
    };
    const auto spine = b.bones(line({0, 100, 0}, {0, 148, 0}, 12), Vector3d::UnitZ(), 3.0);
    limitsAlong(spine);
    const auto neck = b.bones(line({0, 148, 0}, {0, 168, 1}, 4), Vector3d::UnitZ(), 2.0);
    limitsAlong(neck);
    b.connection(spine.back(), neck.front());
    std::vector<int> pinned;
    for (double side : {-1.0, 1.0}) {
        const Vector3d lateral(side, 0, 0);
        const auto clavicle = b.bones(line({2 * side, 145, 0}, {17 * side, 145, 0}, 2), Vector3d::UnitY(), 2.0);
        b.connection(spine[10], clavicle.front());
        const auto arm =
            b.bones(limb({17 * side, 145, 0}, {17 * side, 119, -3}, {17 * side, 95, 6}, 4, 4), lateral, 2.0);
        b.pole(b.chain(arm));
        b.connection(clavicle.back(), arm.front());
        for (std::size_t i = 0; i + 1 < arm.size(); ++i) {
            const bool elbow = i == 3;
            b.limits(arm[i], arm[i + 1], elbow ? Vector3d(1.0, 0.02, 0.02) : Vector3d::Constant(0.5),
                     elbow ? Vector3d(0.5, 0.02, 0.02) : Vector3d::Constant(0.5));
        }
        st::Additional_twist twist;
        for (std::size_t i = 4; i < arm.size(); ++i) twist.frames.push_back(st::Index<st::Frame>{arm[i]});
        b.system.constraints.additional_twists.push_back(twist);
        const auto hand = b.bones(line({17 * side, 95, 6}, {17 * side, 80, 9}, 3), lateral, 1.5);
        limitsAlong(hand);
        b.connection(arm.back(), hand.front());

        const auto leg = b.bones(limb({10 * side, 98, 0}, {10 * side, 55, 4}, {10 * side, 10, 0}, 5, 5), lateral, 3.0);
        b.pole(b.chain(leg));
        b.connection(spine.front(), leg.front());
        for (std::size_t i = 0; i + 1 < leg.size(); ++i) {
            const bool knee = i == 4;
            b.limits(leg[i], leg[i + 1], knee ? Vector3d(0.5, 0.02, 0.02) : Vector3d::Constant(0.5),
                     knee ? Vector3d(1.0, 0.02, 0.02) : Vector3d::Constant(0.5));
        }
        const auto foot = b.bones(line({10 * side, 10, 0}, {10 * side, 2, 14}, 3), lateral, 2.0);
        b.connection(leg.back(), foot.front());
        for (int f : foot) {
            const auto& frame = b.system.constraints.frames[static_cast<std::size_t>(f)];
            pinned.insert(pinned.end(), {frame.origin, frame.axis_point, frame.third_point});
        }
    }
    // Markers: one point on every frame, held on it and kept near its origin.
    const std::size_t frames = b.system.constraints.frames.size();
    for (std::size_t f = 0; f < frames; ++f) {
        const auto frame = b.system.constraints.frames[f];
        const Vector3d origin = b.at(frame.origin);
        const Vector3d along = b.at(frame.axis_point) - origin;
        const Vector3d third = b.at(frame.third_point) - origin;
        const int marker = b.point(origin + 0.5 * along + 0.5 * third);
        b.point_on_frame(static_cast<int>(f), marker);
        const float d = static_cast<float>((b.at(marker) - origin).norm());
        b.system.constraints.distance_limit_constraints.push_back(
            {frame.origin, marker, 0.9f * d, 1.1f * d, false, true});
        if (std::find(pinned.begin(), pinned.end(), frame.origin) != pinned.end()) pinned.push_back(marker);
    }
    return finish(b, 4.0, pinned);
}

// The number of group-kind constraints of a system.
inline std::size_t constraint_count(const st::System& system) {
    std::size_t count = system.group.constraints.size();
    for (const auto& group : system.chain_groups) count += group.constraints.size();
    return count;
}

// The largest (translation, rotation) errors over every group, as the relaxation measures them.
inline st::Error max_errors(const st::System& system) {
    st::Error result{0.0, 0.0};
    const auto take = [&](const st::Constraint_group& group) {
        for (const auto& entry : group.constraints) {
            std::visit(
                [&](auto index) {
                    using K = typename Kind_of<decltype(index)>::type;
                    const auto [t, r] =
                        K::evaluate_error(system, K::get(system.constraints, index),
                                          K::get_binding(system.bindings, index), st::Error_evaluation_mode::movable);
                    result.first = std::max(result.first, std::isnan(t) ? INFINITY : t);
                    result.second = std::max(result.second, std::isnan(r) ? INFINITY : r);
                },
                entry);
        }
    };
    take(system.group);
    for (const auto& group : system.chain_groups) take(group);
    return result;
}

}  // namespace vk_test::skeleton
