#pragma once

// The registration function of every node family; each emplaces its node types in its own
// order, keeping the first entry of a name registered twice.

#include "domain/scene/rig_node/factory.h"

namespace domain::scene::rig_node::library {

using Registry = Factory::Map;

void init_rig_nodes_complex_accumulation(Registry& map);
void init_rig_nodes_copiers(Registry& map);
void init_rig_nodes_geometry3d(Registry& map);
void init_rig_nodes_ik_spline(Registry& map);
void init_rig_nodes_ik_spline_3(Registry& map);
void init_rig_nodes_ik_neck(Registry& map);
void init_rig_nodes_correct_joints_for_2_skel(Registry& map);
void init_rig_nodes_correct_joints2(Registry& map);
void init_rig_nodes_correct_joints_ext(Registry& map);
void init_rig_nodes_pitch_yaw_for_2_skel(Registry& map);
void init_rig_nodes_untwist_for_2_skel(Registry& map);
void init_rig_nodes_camera_convertion(Registry& map);
void init_rig_nodes_correct_finger(Registry& map);
void init_rig_nodes_correct_finger2(Registry& map);
void init_rig_nodes_break_matrix(Registry& map);
void init_rig_nodes_limb_direction_controller(Registry& map);
void init_rig_nodes_math_operations(Registry& map);
void init_rig_nodes_matrices(Registry& map);
void init_rig_nodes_blend(Registry& map);
void init_rig_nodes_condition(Registry& map);
void init_rig_nodes_conversion(Registry& map);
void init_rig_nodes_math(Registry& map);
void init_rig_nodes_matrix(Registry& map);
void init_rig_nodes_point_controllers(Registry& map);
void init_rig_nodes_rig_tool(Registry& map);
void init_rig_nodes_vector(Registry& map);
void init_rig_nodes_quaternion(Registry& map);
void init_rig_nodes_rotation(Registry& map);
void init_rig_nodes_transform(Registry& map);
void init_rig_nodes_trigonometry_math_operations(Registry& map);
void init_rig_nodes_dna_rig(Registry& map);

}  // namespace domain::scene::rig_node::library
