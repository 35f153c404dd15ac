#include "domain/scene/model/behaviours/point_on_frame.h"

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::PointOnFrame*> Point_on_frame::filter(const Build_context& context) {
    std::vector<const bh::PointOnFrame*> kept;
    for (const auto* b : behaviours_of<bh::PointOnFrame>(context.topology)) {
        if (indexed(b->frame, context.frames) && indexed(b->relaxation_point, context.points) &&
            all_resolvable(context.topology, b->local_position) &&
            is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Point_on_frame Point_on_frame::make_index(const bh::PointOnFrame& b, const Build_context& context) {
    return Point_on_frame{map_at(context.frames, b.frame), map_at(context.points, b.relaxation_point),
                          make_ref(b.local_position, context.topology)};
}

Constraint_dependencies Point_on_frame::dependencies(const Point_on_frame& record, const Relax_index& index) {
    Constraint_dependencies d;
    add_frame_dependencies(index, record.frame, d);
    d.add(record.point);
    return d;
}

std::vector<sk::Point_on_frame> Point_on_frame::make_local_solver_constraints(
    const std::vector<Point_on_frame>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
    const Local_maps& maps) {
    std::vector<sk::Point_on_frame> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Point_on_frame& r = records.at(static_cast<std::size_t>(global));
        sk::Point_on_frame p;
        p.frame = sk::Index<sk::Frame>{maps.frames.at(r.frame)};
        p.point = maps.points.at(r.point);
        p.local = storage.at(r.local_position).cast<double>();
        result.push_back(p);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
