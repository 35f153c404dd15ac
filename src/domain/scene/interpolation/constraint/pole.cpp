#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/pole_constraint.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::PoleConstraint*> Pole::filter(const Build_context& context) {
    std::vector<const bh::PoleConstraint*> kept;
    for (const auto* b : behaviours_of<bh::PoleConstraint>(context.topology)) {
        if (indexed(b->chain, context.chains) && all_resolvable(context.topology, b->direction) &&
            is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Pole Pole::make_index(const bh::PoleConstraint& b, const Build_context& context) {
    return Pole{map_at(context.chains, b.chain), make_ref(b.direction, context.topology)};
}

Constraint_dependencies Pole::dependencies(const Pole& record, const Relax_index& index) {
    Constraint_dependencies d;
    add_chain_dependencies(index, record.chain, d);
    return d;
}

std::vector<sk::Pole_constraint> Pole::make_local_solver_constraints(const std::vector<Pole>& records,
                                                                     const std::vector<int>& selection,
                                                                     const Relax_index_storage& storage,
                                                                     const Local_maps& maps) {
    std::vector<sk::Pole_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Pole& r = records.at(static_cast<std::size_t>(global));
        sk::Pole_constraint c;
        c.chain = maps.chains.at(r.chain);
        c.direction = storage.at(r.direction).cast<double>();
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
