#include <utility>

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/distance_limit_constraint.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::DistanceLimitConstraint*> Distance_limit::filter(const Build_context& context) {
    std::vector<const bh::DistanceLimitConstraint*> kept;
    for (const auto* b : behaviours_of<bh::DistanceLimitConstraint>(context.topology)) {
        if (indexed(b->parent_point, context.points) && indexed(b->child_point, context.points) &&
            all_resolvable(context.topology, b->min_length, b->max_length, b->affects_parent, b->affects_child) &&
            is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Distance_limit Distance_limit::make_index(const bh::DistanceLimitConstraint& b, const Build_context& context) {
    return Distance_limit{map_at(context.points, b.parent_point),       map_at(context.points, b.child_point),
                          make_ref(b.min_length, context.topology),     make_ref(b.max_length, context.topology),
                          make_ref(b.affects_parent, context.topology), make_ref(b.affects_child, context.topology)};
}

Constraint_dependencies Distance_limit::dependencies(const Distance_limit& record, const Relax_index&) {
    Constraint_dependencies d;
    d.add(record.parent_point);
    d.add(record.child_point);
    return d;
}

std::vector<sk::Distance_limit_constraint> Distance_limit::make_local_solver_constraints(
    const std::vector<Distance_limit>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
    const Local_maps& maps) {
    std::vector<sk::Distance_limit_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Distance_limit& r = records.at(static_cast<std::size_t>(global));
        sk::Distance_limit_constraint c;
        c.first_point = maps.points.at(r.parent_point);
        c.second_point = maps.points.at(r.child_point);
        c.min_distance = storage.at(r.min_length);
        c.max_distance = storage.at(r.max_length);
        // The solver needs min ≤ max.
        if (c.max_distance < c.min_distance) std::swap(c.min_distance, c.max_distance);
        c.move_first_point = storage.at(r.affects_parent);
        c.move_second_point = storage.at(r.affects_child);
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
