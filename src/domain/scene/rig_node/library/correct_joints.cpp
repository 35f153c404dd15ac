#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// This family's node types come with its own work; the registry already calls it in its place.
void init_rig_nodes_correct_joints_for_2_skel(Registry&) {}
void init_rig_nodes_correct_joints2(Registry&) {}
void init_rig_nodes_correct_joints_ext(Registry&) {}
void init_rig_nodes_pitch_yaw_for_2_skel(Registry&) {}

}  // namespace domain::scene::rig_node::library
