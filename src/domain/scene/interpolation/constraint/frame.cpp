#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::TriangleRelaxationFrame*> Frame::filter(const Build_context& context) {
    std::vector<const bh::TriangleRelaxationFrame*> kept;
    for (const auto* b : behaviours_of<bh::TriangleRelaxationFrame>(context.topology)) {
        if (indexed(b->main_point, context.points) && indexed(b->direction_point, context.points) &&
            indexed(b->additional_point, context.points) &&
            data_set_and_present(b->main_direction_length, context.topology) &&
            data_set_and_present(b->main_additional_length, context.topology) &&
            data_resolvable(b->additional_offset, context.topology))
            kept.push_back(b);
    }
    return kept;
}

Frame Frame::make_index(const bh::TriangleRelaxationFrame& b, const Build_context& context) {
    return Frame{map_at(context.points, b.main_point),
                 map_at(context.points, b.direction_point),
                 map_at(context.points, b.additional_point),
                 make_ref(b.main_direction_length, context.topology),
                 make_ref(b.main_additional_length, context.topology),
                 make_ref(b.additional_offset, context.topology)};
}

Constraint_dependencies Frame::dependencies(const Frame& record, const Relax_index&) {
    Constraint_dependencies d;
    d.add(record.main_point);
    d.add(record.direction_point);
    d.add(record.additional_point);
    return d;
}

std::vector<sk::Frame> Frame::make_local_solver_constraints(const std::vector<Frame>& records,
                                                            const std::vector<int>& selection,
                                                            const Relax_index_storage& storage,
                                                            const Local_maps& maps) {
    std::vector<sk::Frame> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Frame& r = records.at(static_cast<std::size_t>(global));
        sk::Frame f;
        f.origin = maps.points.at(r.main_point);
        f.axis_point = maps.points.at(r.direction_point);
        f.third_point = maps.points.at(r.additional_point);
        f.length = storage.at(r.main_direction_length);
        f.third_radius = storage.at(r.main_additional_length);
        f.third_offset = storage.at(r.additional_offset);
        result.push_back(f);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
