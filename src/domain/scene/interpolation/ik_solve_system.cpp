#include "domain/scene/interpolation/ik_solve_system.h"

#include <stdexcept>
#include <variant>

#include <tbb/parallel_for_each.h>

#include "domain/scene/interpolation/island_system.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"

namespace domain::scene::interpolation {

namespace sk = rig_engine::articulated_skeleton::system_types;

namespace {

template <class T>
void prepare_reference(const sk::Constraint_system& constraints, sk::Constraint_bindings& bindings, sk::Index<T> index,
                       const sk::Movable& mask) {
    T::get_binding(bindings, index) = T::make_binding(constraints, T::get(constraints, index), mask);
}

void prepare_group(const sk::Constraint_system& constraints, sk::Constraint_bindings& bindings,
                   const sk::Constraint_group& group, const sk::Movable& mask) {
    for (const auto& reference : group.constraints) {
        std::visit([&](auto index) { prepare_reference(constraints, bindings, index, mask); }, reference);
    }
}

bool writable(const indexed_constraint::Point& point) {
    return std::holds_alternative<Animation_rank>(point.global_position.ref);
}

}  // namespace

void prepare_system_pass(sk::System& system, const sk::Movable& mask) {
    const auto& c = system.constraints;
    sk::Constraint_bindings bindings;
    bindings.frames.resize(c.frames.size());
    bindings.points_on_frames.resize(c.points_on_frames.size());
    bindings.connections.resize(c.connections.size());
    bindings.rotation_constraints.resize(c.rotation_constraints.size());
    bindings.translation_constraints.resize(c.translation_constraints.size());
    bindings.rotation_limits_constraints.resize(c.rotation_limits_constraints.size());
    bindings.distance_limit_constraints.resize(c.distance_limit_constraints.size());
    bindings.transformation_constraints.resize(c.transformation_constraints.size());
    bindings.pole_constraints.resize(c.pole_constraints.size());
    bindings.orthogonal_additional_constraints.resize(c.orthogonal_additional_constraints.size());

    prepare_group(c, bindings, system.group, mask);
    sk::Movable chain_mask = mask;
    for (std::size_t i = 0; i < c.chains.size() && i < system.chain_groups.size(); ++i) {
        const auto& chain = c.chains[i];
        // A chain's own constraints may not move its ends.
        chain_mask.at(static_cast<std::size_t>(chain.start_point)) = false;
        chain_mask.at(static_cast<std::size_t>(chain.end_point)) = false;
        prepare_group(c, bindings, system.chain_groups[i], chain_mask);
        chain_mask[static_cast<std::size_t>(chain.start_point)] = mask[static_cast<std::size_t>(chain.start_point)];
        chain_mask[static_cast<std::size_t>(chain.end_point)] = mask[static_cast<std::size_t>(chain.end_point)];
    }
    bindings.stiff_chains.reserve(c.stiff_chains.size());
    for (const auto& stiff : c.stiff_chains)
        bindings.stiff_chains.push_back(sk::Stiff_chain::make_binding(c, stiff, mask));
    bindings.additional_twists.reserve(c.additional_twists.size());
    for (const auto& twist : c.additional_twists) {
        bindings.additional_twists.push_back(sk::Additional_twist::make_binding(c, twist, mask));
    }
    system.bindings = std::move(bindings);
}

void ik_solve_system(std::vector<bool>& written, const model::Data_value_storage& statics,
                     model::Data_value_storage& frame, const Relax_index& index,
                     const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                     const model::Data_value_storage* temporary) {
    auto islands = make_island_systems(index, Relax_index_storage{statics, frame, temporary});
    if (islands.empty()) return;
    tbb::parallel_for_each(islands.begin(), islands.end(), [&](Island_system& island) {
        const std::size_t n = island.points.size();
        sk::Movable mask(n);
        for (std::size_t i = 0; i < n; ++i) {
            const bool held =
                island.point_flags.is_fixed[i] || !writable(index.points[static_cast<std::size_t>(island.points[i])]);
            mask[i] = !island.point_flags.is_actual[i] && !held;
        }
        prepare_system_pass(island.system, mask);
        rig_engine::articulated_skeleton::ik_solve_system(island.system, settings);
        if (!settings.second_pass_without_actual_points) return;
        for (std::size_t i = 0; i < n; ++i) {
            mask[i] =
                !island.point_flags.is_fixed[i] && writable(index.points[static_cast<std::size_t>(island.points[i])]);
        }
        island.system.cached_points = island.system.points;
        prepare_system_pass(island.system, mask);
        rig_engine::articulated_skeleton::ik_solve_system(island.system, settings);
    });

    for (const auto& point : index.points) {
        if (!writable(point)) continue;
        written.at(static_cast<std::size_t>(point.data_position)) = !point.set_after_relaxation;
    }
    auto& positions = model::values<Eigen::Vector3f>(frame);
    for (const auto& island : islands) {
        for (std::size_t i = 0; i < island.points.size(); ++i) {
            const auto& point = index.points[static_cast<std::size_t>(island.points[i])];
            if (point.set_after_relaxation || !writable(point)) continue;
            const auto rank = std::get<Animation_rank>(point.global_position.ref).value;
            positions.at(static_cast<std::size_t>(rank)) = island.system.points[i].cast<float>();
        }
    }
}

}  // namespace domain::scene::interpolation
