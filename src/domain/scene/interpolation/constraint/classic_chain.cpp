#include "domain/scene/model/behaviours/classic_chain.h"

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::ClassicChain*> Classic_chain::filter(const Build_context& context) {
    std::vector<const bh::ClassicChain*> kept;
    for (const auto* b : behaviours_of<bh::ClassicChain>(context.topology)) {
        if (b->frames.empty() || !indexed(b->start_point, context.points) || !indexed(b->end_point, context.points))
            continue;
        bool frames_valid = true;
        for (const auto& frame : b->frames) frames_valid = frames_valid && is_frame_valid(frame, context.frames);
        if (frames_valid && is_active(b->is_active, context.settings, context.setting_value)) kept.push_back(b);
    }
    return kept;
}

Classic_chain Classic_chain::make_index(const bh::ClassicChain& b, const Build_context& context) {
    Classic_chain chain;
    chain.frames.reserve(b.frames.size());
    for (const auto& frame : b.frames) chain.frames.push_back(map_at(context.frames, frame));
    chain.start_point = map_at(context.points, b.start_point);
    chain.end_point = map_at(context.points, b.end_point);
    return chain;
}

Constraint_dependencies Classic_chain::dependencies(const Classic_chain& record, const Relax_index& index) {
    Constraint_dependencies d;
    for (const int frame : record.frames) add_frame_dependencies(index, frame, d);
    d.add(record.start_point);
    d.add(record.end_point);
    return d;
}

std::vector<sk::Chain> Classic_chain::make_local_solver_constraints(const std::vector<Classic_chain>& records,
                                                                    const std::vector<int>& selection,
                                                                    const Local_maps& maps) {
    std::vector<sk::Chain> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Classic_chain& r = records.at(static_cast<std::size_t>(global));
        sk::Chain c;
        c.frames.reserve(r.frames.size());
        for (const int frame : r.frames) c.frames.push_back(maps.frames.at(frame));
        c.start_point = maps.points.at(r.start_point);
        c.end_point = maps.points.at(r.end_point);
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
