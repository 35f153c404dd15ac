#include <array>

#include "domain/scene/interpolation/constraint/helpers/frame_pair.h"
#include "domain/scene/model/behaviours/transformation_constraint.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::TransformationConstraint*> Transformation::filter(const Build_context& context) {
    std::vector<const bh::TransformationConstraint*> kept;
    for (const auto* b : behaviours_of<bh::TransformationConstraint>(context.topology)) {
        if (frame_pair_kept(*b, context) &&
            all_resolvable(context.topology, b->parent_transform_type, b->extrapolate, b->source_range_min,
                           b->source_range_max, b->child_transform_type, b->x_source_axis, b->y_source_axis,
                           b->z_source_axis, b->target_range_min, b->target_range_max, b->translation_offset,
                           b->rotation_offset))
            kept.push_back(b);
    }
    return kept;
}

Transformation Transformation::make_index(const bh::TransformationConstraint& b, const Build_context& context) {
    Transformation r;
    make_frame_pair_head(r, b, context);
    const auto& t = context.topology;
    r.parent_transform_type = make_ref(b.parent_transform_type, t);
    r.extrapolate = make_ref(b.extrapolate, t);
    r.source_range_min = make_ref(b.source_range_min, t);
    r.source_range_max = make_ref(b.source_range_max, t);
    r.child_transform_type = make_ref(b.child_transform_type, t);
    r.x_source_axis = make_ref(b.x_source_axis, t);
    r.y_source_axis = make_ref(b.y_source_axis, t);
    r.z_source_axis = make_ref(b.z_source_axis, t);
    r.target_range_min = make_ref(b.target_range_min, t);
    r.target_range_max = make_ref(b.target_range_max, t);
    r.translation_offset = make_ref(b.translation_offset, t);
    r.rotation_offset = make_ref(b.rotation_offset, t);
    return r;
}

Constraint_dependencies Transformation::dependencies(const Transformation& record, const Relax_index& index) {
    return frame_pair_dependencies(record, index);
}

std::vector<sk::Transformation_constraint> Transformation::make_local_solver_constraints(
    const std::vector<Transformation>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
    const Local_maps& maps) {
    using Type = sk::Transformation_constraint::Type;
    std::vector<sk::Transformation_constraint> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Transformation& r = records.at(static_cast<std::size_t>(global));
        sk::Transformation_constraint c;
        c.valid = true;
        collect_to(c, r, storage, maps.frames);
        const int parent_type = storage.at(r.parent_transform_type);
        const int child_type = storage.at(r.child_transform_type);
        const std::array<int, 3> axes{storage.at(r.x_source_axis), storage.at(r.y_source_axis),
                                      storage.at(r.z_source_axis)};
        const bool valid = static_cast<unsigned>(parent_type) < 2u && static_cast<unsigned>(child_type) < 2u &&
                           static_cast<unsigned>(axes[0]) < 3u && static_cast<unsigned>(axes[1]) < 3u &&
                           static_cast<unsigned>(axes[2]) < 3u;
        c.parent_transform_type = valid ? static_cast<Type>(parent_type) : Type::position;
        c.extrapolate = storage.at(r.extrapolate);
        c.source_range_min = storage.at(r.source_range_min).cast<double>();
        c.source_range_max = storage.at(r.source_range_max).cast<double>();
        c.child_transform_type = valid ? static_cast<Type>(child_type) : Type::position;
        c.x_source_axis = valid ? axes[0] : 0;
        c.y_source_axis = valid ? axes[1] : 1;
        c.z_source_axis = valid ? axes[2] : 2;
        c.target_range_min = storage.at(r.target_range_min).cast<double>();
        c.target_range_max = storage.at(r.target_range_max).cast<double>();
        c.translation_offset = storage.at(r.translation_offset).cast<double>();
        c.rotation_offset = quaternion_of(storage.at(r.rotation_offset));
        c.valid = valid;
        // The per-target lists keep the axes as read; an invalid constraint never reads them.
        for (std::size_t t = 0; t < 3; ++t) c.forward_axes[t] = {axes[t]};
        if (valid) {
            for (int t = 0; t < 3; ++t)
                c.inverse_axes[static_cast<std::size_t>(axes[static_cast<std::size_t>(t)])].push_back(t);
        }
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
