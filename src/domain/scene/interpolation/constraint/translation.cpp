#include "domain/scene/interpolation/constraint/helpers/frame_pair.h"
#include "domain/scene/model/behaviours/translation_constraint.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::TranslationConstraint*> Translation::filter(const Build_context& context) {
    std::vector<const bh::TranslationConstraint*> kept;
    for (const auto* b : behaviours_of<bh::TranslationConstraint>(context.topology)) {
        if (frame_pair_kept(*b, context) && all_resolvable(context.topology, b->translation_offset)) kept.push_back(b);
    }
    return kept;
}

Translation Translation::make_index(const bh::TranslationConstraint& b, const Build_context& context) {
    Translation r;
    make_frame_pair_head(r, b, context);
    r.translation_offset = make_ref(b.translation_offset, context.topology);
    return r;
}

Constraint_dependencies Translation::dependencies(const Translation& record, const Relax_index& index) {
    return frame_pair_dependencies(record, index);
}

std::vector<sk::Translation_constraint> Translation::make_local_solver_constraints(
    const std::vector<Translation>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
    const Local_maps& maps) {
    std::vector<sk::Translation_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Translation& r = records.at(static_cast<std::size_t>(global));
        sk::Translation_constraint c;
        collect_to(c, r, storage, maps.frames);
        c.translation_offset = storage.at(r.translation_offset).cast<double>();
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
