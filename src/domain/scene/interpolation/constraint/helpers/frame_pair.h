#pragma once

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation::indexed_constraint {

template <class S>
void Frame_pair_constraint::collect_to(S& target, const Frame_pair_constraint& head, const Relax_index_storage& storage,
                                       const Global_to_local_index_map& frames) {
    const auto local = [&](int frame) { return sk::Index<sk::Frame>{frame < 0 ? -1 : frames.at(frame)}; };
    target.parent_frame = local(head.parent_frame);
    target.parent_space_frame = local(head.parent_space_frame);
    target.child_frame = sk::Index<sk::Frame>{frames.at(head.child_frame)};
    target.child_space_frame = local(head.child_space_frame);
    // A world parent cannot be moved, whatever the data says.
    target.affects_parent = head.parent_frame >= 0 && storage.at(head.affects_parent);
    target.affects_child = storage.at(head.affects_child);
}

template <class B>
bool frame_pair_kept(const B& b, const Build_context& context) {
    return is_frame_or_world_valid(b.parent_frame, context.frames) &&
           is_space_frame_valid(b.parent_space_frame, context.frames) &&
           is_frame_valid(b.child_frame, context.frames) && is_space_frame_valid(b.child_space_frame, context.frames) &&
           all_resolvable(context.topology, b.affects_parent, b.affects_child) &&
           is_active(b.is_active, context.settings, context.setting_value);
}

template <class B>
void make_frame_pair_head(Frame_pair_constraint& head, const B& b, const Build_context& context) {
    head.parent_frame = frame_index(b.parent_frame, context.frames);
    head.parent_space_frame = frame_index(b.parent_space_frame, context.frames);
    head.child_frame = frame_index(b.child_frame, context.frames);
    head.child_space_frame = frame_index(b.child_space_frame, context.frames);
    head.affects_parent = make_ref(b.affects_parent, context.topology);
    head.affects_child = make_ref(b.affects_child, context.topology);
}

inline Constraint_dependencies frame_pair_dependencies(const Frame_pair_constraint& head, const Relax_index& index) {
    Constraint_dependencies d;
    add_frame_dependencies(index, head.parent_frame, d);
    add_frame_dependencies(index, head.parent_space_frame, d);
    add_frame_dependencies(index, head.child_frame, d);
    add_frame_dependencies(index, head.child_space_frame, d);
    return d;
}

inline Eigen::Quaterniond quaternion_of(const math::Rotation& rotation) {
    return rotation.toQuaternion().cast<double>();
}

}  // namespace domain::scene::interpolation::indexed_constraint
