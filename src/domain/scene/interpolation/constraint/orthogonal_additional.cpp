#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/orthogonal_additional_constraint.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::OrthogonalAdditionalConstraint*> Orthogonal_additional::filter(
    const Build_context& context, const std::vector<Classic_chain>& chains) {
    std::vector<const bh::OrthogonalAdditionalConstraint*> kept;
    for (const auto* b : behaviours_of<bh::OrthogonalAdditionalConstraint>(context.topology)) {
        if (!indexed(b->chain, context.chains) || !is_active(b->is_active, context.settings, context.setting_value) ||
            !all_resolvable(context.topology, b->direction))
            continue;
        const auto& chain = chains.at(static_cast<std::size_t>(context.chains.at(b->chain)));
        if (b->offsets.size() != chain.frames.size()) continue;
        // An offset has no default: a missing one makes the behaviour incomplete, not the build broken.
        bool offsets_set = true;
        for (const auto& offset : b->offsets)
            offsets_set = offsets_set && data_set_and_present(offset, context.topology);
        if (offsets_set) kept.push_back(b);
    }
    return kept;
}

Orthogonal_additional Orthogonal_additional::make_index(const bh::OrthogonalAdditionalConstraint& b,
                                                        const Build_context& context) {
    Orthogonal_additional r;
    r.chain = map_at(context.chains, b.chain);
    r.direction = make_ref(b.direction, context.topology);
    r.offsets.reserve(b.offsets.size());
    for (const auto& offset : b.offsets) r.offsets.push_back(make_ref(offset, context.topology));
    return r;
}

Constraint_dependencies Orthogonal_additional::dependencies(const Orthogonal_additional& record,
                                                            const Relax_index& index) {
    Constraint_dependencies d;
    add_chain_dependencies(index, record.chain, d);
    return d;
}

std::vector<sk::Orthogonal_additional_constraint> Orthogonal_additional::make_local_solver_constraints(
    const std::vector<Orthogonal_additional>& records, const std::vector<int>& selection,
    const Relax_index_storage& storage, const Local_maps& maps) {
    std::vector<sk::Orthogonal_additional_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Orthogonal_additional& r = records.at(static_cast<std::size_t>(global));
        sk::Orthogonal_additional_constraint c;
        c.chain = maps.chains.at(r.chain);
        c.direction = storage.at(r.direction).cast<double>();
        c.angles.reserve(r.offsets.size());
        for (const auto& offset : r.offsets) c.angles.push_back(storage.at(offset));
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
