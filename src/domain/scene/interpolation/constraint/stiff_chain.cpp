#include "domain/scene/model/behaviours/stiff_chain.h"

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::StiffChain*> Stiff_chain::filter(const Build_context& context) {
    std::vector<const bh::StiffChain*> kept;
    for (const auto* b : behaviours_of<bh::StiffChain>(context.topology)) {
        if (indexed(b->chain, context.chains) && is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Stiff_chain Stiff_chain::make_index(const bh::StiffChain& b, const Build_context& context) {
    return Stiff_chain{map_at(context.chains, b.chain)};
}

Constraint_dependencies Stiff_chain::dependencies(const Stiff_chain& record, const Relax_index& index) {
    Constraint_dependencies d;
    add_chain_dependencies(index, record.chain, d);
    return d;
}

std::vector<sk::Stiff_chain> Stiff_chain::make_local_solver_constraints(const std::vector<Stiff_chain>& records,
                                                                        const std::vector<int>& selection,
                                                                        const Local_maps& maps) {
    std::vector<sk::Stiff_chain> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        result.push_back(sk::Stiff_chain{maps.chains.at(records.at(static_cast<std::size_t>(global)).chain)});
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
