#include "domain/scene/model/behaviours/twist_distribution.h"

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

std::vector<const bh::TwistDistribution*> Twist_distribution::filter(const Build_context& context) {
    std::vector<const bh::TwistDistribution*> kept;
    for (const auto* b : behaviours_of<bh::TwistDistribution>(context.topology)) {
        if (b->frames.empty()) continue;
        bool frames_valid = true;
        for (const auto& frame : b->frames) frames_valid = frames_valid && is_frame_valid(frame, context.frames);
        if (frames_valid && all_resolvable(context.topology, b->smooth_inner) &&
            is_active(b->is_active, context.settings, context.setting_value))
            kept.push_back(b);
    }
    return kept;
}

Twist_distribution Twist_distribution::make_index(const bh::TwistDistribution& b, const Build_context& context) {
    Twist_distribution r;
    r.frames.reserve(b.frames.size());
    for (const auto& frame : b.frames) r.frames.push_back(map_at(context.frames, frame));
    r.smooth_inner = make_ref(b.smooth_inner, context.topology);
    return r;
}

Constraint_dependencies Twist_distribution::dependencies(const Twist_distribution& record, const Relax_index& index) {
    Constraint_dependencies d;
    for (const int frame : record.frames) add_frame_dependencies(index, frame, d);
    return d;
}

std::vector<sk::Additional_twist> Twist_distribution::make_local_solver_constraints(
    const std::vector<Twist_distribution>& records, const std::vector<int>& selection,
    const Relax_index_storage& storage, const Local_maps& maps) {
    std::vector<sk::Additional_twist> result;
    result.reserve(selection.size());
    for (const int global : selection) {
        const Twist_distribution& r = records.at(static_cast<std::size_t>(global));
        sk::Additional_twist c;
        c.frames.reserve(r.frames.size());
        for (const int frame : r.frames) c.frames.push_back(sk::Index<sk::Frame>{maps.frames.at(frame)});
        c.smooth_inner = storage.at(r.smooth_inner);
        result.push_back(std::move(c));
    }
    return result;
}

}  // namespace domain::scene::interpolation::indexed_constraint
