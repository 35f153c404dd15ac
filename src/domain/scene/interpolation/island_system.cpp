#include "domain/scene/interpolation/island_system.h"

#include <array>
#include <stdexcept>

namespace domain::scene::interpolation {

namespace sk = rig_engine::articulated_skeleton::system_types;
namespace ic = indexed_constraint;

Point_disjoint_sets::Point_disjoint_sets(int n)
    : parent_(static_cast<std::size_t>(n)), size_(static_cast<std::size_t>(n), 1), used_(static_cast<std::size_t>(n)) {
    for (int i = 0; i < n; ++i) parent_[static_cast<std::size_t>(i)] = i;
}

int Point_disjoint_sets::find(int point) {
    if (point < 0) throw std::out_of_range("point_disjoint_sets");
    // Two sweeps instead of recursion: deep chains cannot overflow the stack.
    int root = point;
    while (parent_.at(static_cast<std::size_t>(root)) != root) root = parent_[static_cast<std::size_t>(root)];
    while (parent_[static_cast<std::size_t>(point)] != root) {
        const int next = parent_[static_cast<std::size_t>(point)];
        parent_[static_cast<std::size_t>(point)] = root;
        point = next;
    }
    return root;
}

void Point_disjoint_sets::unite(int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    auto& sa = size_[static_cast<std::size_t>(a)];
    auto& sb = size_[static_cast<std::size_t>(b)];
    if (sa < sb) {
        parent_[static_cast<std::size_t>(a)] = b;
        sb += sa;
    } else {
        parent_[static_cast<std::size_t>(b)] = a;
        sa += sb;
    }
}

namespace {

constexpr int kKinds = 13;
enum Kind : int {
    kFrame,
    kPointOnFrame,
    kClassicChain,
    kConnection,
    kStiffChain,
    kPole,
    kOrthogonalAdditional,
    kRotation,
    kTranslation,
    kRotationLimits,
    kDistanceLimit,
    kTransformation,
    kTwistDistribution
};

struct Constraint_entry {
    int kind = 0;
    int index = 0;
    Constraint_dependencies dependencies;
};

using Island_constraint_indices = std::array<std::vector<int>, kKinds>;

template <class Record>
void add_entries(std::vector<Constraint_entry>& entries, int kind, const std::vector<Record>& records,
                 const Relax_index& index) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        entries.push_back({kind, static_cast<int>(i), Record::dependencies(records[i], index)});
    }
}

template <class T>
void partition(const sk::Constraint_system& constraints, const std::vector<T>& list, sk::System& system) {
    for (std::size_t j = 0; j < list.size(); ++j) {
        const sk::Index<T> index{static_cast<std::int32_t>(j)};
        const auto chain = T::find_chain_index(constraints, index);
        if (chain) {
            system.chain_groups.at(static_cast<std::size_t>(*chain)).constraints.emplace_back(index);
        } else {
            system.group.constraints.emplace_back(index);
        }
    }
}

}  // namespace

std::vector<Island_system> make_island_systems(const Relax_index& index, const Relax_index_storage& storage) {
    std::vector<Constraint_entry> entries;
    add_entries(entries, kFrame, index.frames, index);
    add_entries(entries, kPointOnFrame, index.points_on_frames, index);
    add_entries(entries, kClassicChain, index.classic_chains, index);
    add_entries(entries, kConnection, index.connections, index);
    add_entries(entries, kStiffChain, index.stiff_chains, index);
    add_entries(entries, kPole, index.poles, index);
    add_entries(entries, kOrthogonalAdditional, index.orthogonal_additionals, index);
    add_entries(entries, kRotation, index.rotations, index);
    add_entries(entries, kTranslation, index.translations, index);
    add_entries(entries, kRotationLimits, index.rotation_limits, index);
    add_entries(entries, kDistanceLimit, index.distance_limits, index);
    add_entries(entries, kTransformation, index.transformations, index);
    add_entries(entries, kTwistDistribution, index.twist_distributions, index);

    const int n = static_cast<int>(index.points.size());
    Point_disjoint_sets sets(n);
    for (const auto& entry : entries) {
        const auto& points = entry.dependencies.points();
        if (points.empty()) continue;
        const int first = points.front();
        sets.mark_used(first);
        for (const int p : points) {
            sets.mark_used(p);
            sets.unite(first, p);
        }
    }

    std::vector<int> island_of_root(static_cast<std::size_t>(n), -1);
    std::vector<std::vector<int>> island_points;
    for (int j = 0; j < n; ++j) {
        if (!sets.used(j)) continue;
        int& island = island_of_root[static_cast<std::size_t>(sets.find(j))];
        if (island < 0) {
            island = static_cast<int>(island_points.size());
            island_points.emplace_back();
        }
        island_points[static_cast<std::size_t>(island)].push_back(j);
    }

    std::vector<Island_constraint_indices> island_constraints(island_points.size());
    for (const auto& entry : entries) {
        const auto& points = entry.dependencies.points();
        if (points.empty()) continue;
        const int island = island_of_root[static_cast<std::size_t>(sets.find(points.front()))];
        island_constraints[static_cast<std::size_t>(island)][static_cast<std::size_t>(entry.kind)].push_back(
            entry.index);
    }

    std::vector<Island_system> result;
    result.reserve(island_points.size());
    for (std::size_t i = 0; i < island_points.size(); ++i) {
        const auto& points = island_points[i];
        const auto& lists = island_constraints[i];
        const ic::Local_maps maps{
            ic::Global_to_local_index_map(n, points),
            ic::Global_to_local_index_map(static_cast<int>(index.frames.size()), lists[kFrame]),
            ic::Global_to_local_index_map(static_cast<int>(index.points_on_frames.size()), lists[kPointOnFrame]),
            ic::Global_to_local_index_map(static_cast<int>(index.classic_chains.size()), lists[kClassicChain])};

        Island_system island;
        sk::System& system = island.system;
        system.points.reserve(points.size());
        system.cached_points.reserve(points.size());
        for (const int p : points) {
            const auto& point = index.points.at(static_cast<std::size_t>(p));
            system.points.push_back(storage.at(point.global_position).cast<double>());
            system.cached_points.push_back(storage.at(point.cached_global_position).cast<double>());
        }

        auto& c = system.constraints;
        c.frames = ic::Frame::make_local_solver_constraints(index.frames, lists[kFrame], storage, maps);
        c.points_on_frames = ic::Point_on_frame::make_local_solver_constraints(index.points_on_frames,
                                                                               lists[kPointOnFrame], storage, maps);
        c.connections =
            ic::Connection::make_local_solver_constraints(index.connections, lists[kConnection], storage, maps);
        c.rotation_constraints =
            ic::Rotation::make_local_solver_constraints(index.rotations, lists[kRotation], storage, maps);
        c.translation_constraints =
            ic::Translation::make_local_solver_constraints(index.translations, lists[kTranslation], storage, maps);
        c.rotation_limits_constraints = ic::Rotation_limits::make_local_solver_constraints(
            index.rotation_limits, lists[kRotationLimits], storage, maps);
        c.distance_limit_constraints = ic::Distance_limit::make_local_solver_constraints(
            index.distance_limits, lists[kDistanceLimit], storage, maps);
        c.transformation_constraints = ic::Transformation::make_local_solver_constraints(
            index.transformations, lists[kTransformation], storage, maps);
        c.chains = ic::Classic_chain::make_local_solver_constraints(index.classic_chains, lists[kClassicChain], maps);
        c.pole_constraints = ic::Pole::make_local_solver_constraints(index.poles, lists[kPole], storage, maps);
        c.orthogonal_additional_constraints = ic::Orthogonal_additional::make_local_solver_constraints(
            index.orthogonal_additionals, lists[kOrthogonalAdditional], storage, maps);
        c.stiff_chains = ic::Stiff_chain::make_local_solver_constraints(index.stiff_chains, lists[kStiffChain], maps);
        c.additional_twists = ic::Twist_distribution::make_local_solver_constraints(
            index.twist_distributions, lists[kTwistDistribution], storage, maps);

        system.chain_groups.resize(c.chains.size());
        partition(c, c.frames, system);
        partition(c, c.points_on_frames, system);
        partition(c, c.connections, system);
        partition(c, c.rotation_constraints, system);
        partition(c, c.translation_constraints, system);
        partition(c, c.rotation_limits_constraints, system);
        partition(c, c.distance_limit_constraints, system);
        partition(c, c.transformation_constraints, system);
        partition(c, c.pole_constraints, system);
        partition(c, c.orthogonal_additional_constraints, system);

        island.point_flags.is_actual.reserve(points.size());
        island.point_flags.is_fixed.reserve(points.size());
        for (const int p : points) {
            const auto& point = index.points[static_cast<std::size_t>(p)];
            island.point_flags.is_actual.push_back(point.is_actual);
            island.point_flags.is_fixed.push_back(point.is_fixed);
        }
        island.points = points;
        result.push_back(std::move(island));
    }
    return result;
}

}  // namespace domain::scene::interpolation
