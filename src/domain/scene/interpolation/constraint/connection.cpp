#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/two_frame_connection_point.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::TwoFrameConnectionPoint*> Connection::filter(const Build_context& context) {
    std::vector<const bh::TwoFrameConnectionPoint*> kept;
    for (const auto* b : behaviours_of<bh::TwoFrameConnectionPoint>(context.topology)) {
        if (indexed(b->parent_point, context.points_on_frames) && indexed(b->child_point, context.points_on_frames) &&
            all_resolvable(context.topology, b->affects_parent, b->affects_child) &&
            is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Connection Connection::make_index(const bh::TwoFrameConnectionPoint& b, const Build_context& context) {
    return Connection{map_at(context.points_on_frames, b.parent_point), map_at(context.points_on_frames, b.child_point),
                      make_ref(b.affects_parent, context.topology), make_ref(b.affects_child, context.topology)};
}

Constraint_dependencies Connection::dependencies(const Connection& record, const Relax_index& index) {
    Constraint_dependencies d;
    add_frame_dependencies(index, index.points_on_frames.at(static_cast<std::size_t>(record.parent_point)).frame, d);
    add_frame_dependencies(index, index.points_on_frames.at(static_cast<std::size_t>(record.child_point)).frame, d);
    return d;
}

std::vector<sk::Connection> Connection::make_local_solver_constraints(const std::vector<Connection>& records,
                                                                      const std::vector<int>& selection,
                                                                      const Relax_index_storage& storage,
                                                                      const Local_maps& maps) {
    std::vector<sk::Connection> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Connection& r = records.at(static_cast<std::size_t>(global));
        sk::Connection c;
        c.first = sk::Index<sk::Point_on_frame>{maps.points_on_frames.at(r.parent_point)};
        c.second = sk::Index<sk::Point_on_frame>{maps.points_on_frames.at(r.child_point)};
        c.move_first = storage.at(r.affects_parent);
        c.move_second = storage.at(r.affects_child);
        result.push_back(c);
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
