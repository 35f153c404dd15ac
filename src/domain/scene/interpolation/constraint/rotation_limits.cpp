#include "domain/scene/interpolation/constraint/helpers/frame_pair.h"
#include "domain/scene/model/behaviours/rotation_limits_constraint.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::RotationLimitsConstraint*> Rotation_limits::filter(const Build_context& context) {
    std::vector<const bh::RotationLimitsConstraint*> kept;
    for (const auto* b : behaviours_of<bh::RotationLimitsConstraint>(context.topology)) {
        if (frame_pair_kept(*b, context) && all_resolvable(context.topology, b->min_angles, b->max_angles,
                                                           b->rotation_offset, b->child_rotation_offset))
            kept.push_back(b);
    }
    return kept;
}

Rotation_limits Rotation_limits::make_index(const bh::RotationLimitsConstraint& b, const Build_context& context) {
    Rotation_limits r;
    make_frame_pair_head(r, b, context);
    r.min_angles = make_ref(b.min_angles, context.topology);
    r.max_angles = make_ref(b.max_angles, context.topology);
    r.rotation_offset = make_ref(b.rotation_offset, context.topology);
    r.child_rotation_offset = make_ref(b.child_rotation_offset, context.topology);
    return r;
}

Constraint_dependencies Rotation_limits::dependencies(const Rotation_limits& record, const Relax_index& index) {
    return frame_pair_dependencies(record, index);
}

std::vector<sk::Rotation_limits_constraint> Rotation_limits::make_local_solver_constraints(
    const std::vector<Rotation_limits>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
    const Local_maps& maps) {
    std::vector<sk::Rotation_limits_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Rotation_limits& r = records.at(static_cast<std::size_t>(global));
        sk::Rotation_limits_constraint c;
        collect_to(c, r, storage, maps.frames);
        c.min_angles = storage.at(r.min_angles).cast<double>();
        c.max_angles = storage.at(r.max_angles).cast<double>();
        c.rotation_offset = quaternion_of(storage.at(r.rotation_offset));
        c.child_rotation_offset = quaternion_of(storage.at(r.child_rotation_offset));
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
