#include "domain/scene/interpolation/constraint/helpers/frame_pair.h"
#include "domain/scene/model/behaviours/rotation_constraint.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::RotationConstraint*> Rotation::filter(const Build_context& context) {
    std::vector<const bh::RotationConstraint*> kept;
    for (const auto* b : behaviours_of<bh::RotationConstraint>(context.topology)) {
        if (frame_pair_kept(*b, context) && all_resolvable(context.topology, b->rotation_offset)) kept.push_back(b);
    }
    return kept;
}

Rotation Rotation::make_index(const bh::RotationConstraint& b, const Build_context& context) {
    Rotation r;
    make_frame_pair_head(r, b, context);
    r.rotation_offset = make_ref(b.rotation_offset, context.topology);
    return r;
}

Constraint_dependencies Rotation::dependencies(const Rotation& record, const Relax_index& index) {
    return frame_pair_dependencies(record, index);
}

std::vector<sk::Rotation_constraint> Rotation::make_local_solver_constraints(const std::vector<Rotation>& records,
                                                                             const std::vector<int>& selection,
                                                                             const Relax_index_storage& storage,
                                                                             const Local_maps& maps) {
    std::vector<sk::Rotation_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Rotation& r = records.at(static_cast<std::size_t>(global));
        sk::Rotation_constraint c;
        collect_to(c, r, storage, maps.frames);
        c.rotation_offset = quaternion_of(storage.at(r.rotation_offset));
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
