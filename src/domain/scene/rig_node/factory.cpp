#include "domain/scene/rig_node/factory.h"

#include <mutex>

#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node {

Factory::Map& Factory::instance() {
    static Map map;
    // A throwing registration leaves the flag unset, so the next call fills again and the
    // names already present keep their first entries.
    static std::once_flag filled;
    std::call_once(filled, [] { init_rig_nodes(map); });
    return map;
}

}  // namespace domain::scene::rig_node

void init_rig_nodes(domain::scene::rig_node::Factory::Map& map) {
    using namespace domain::scene::rig_node::library;
    init_rig_nodes_complex_accumulation(map);
    init_rig_nodes_copiers(map);
    init_rig_nodes_geometry3d(map);
    init_rig_nodes_ik_spline(map);
    init_rig_nodes_ik_spline_3(map);
    init_rig_nodes_ik_neck(map);
    init_rig_nodes_correct_joints_for_2_skel(map);
    init_rig_nodes_correct_joints2(map);
    init_rig_nodes_correct_joints_ext(map);
    init_rig_nodes_pitch_yaw_for_2_skel(map);
    init_rig_nodes_untwist_for_2_skel(map);
    init_rig_nodes_camera_convertion(map);
    init_rig_nodes_correct_finger(map);
    init_rig_nodes_correct_finger2(map);
    init_rig_nodes_break_matrix(map);
    init_rig_nodes_limb_direction_controller(map);
    init_rig_nodes_math_operations(map);
    init_rig_nodes_matrices(map);
    init_rig_nodes_blend(map);
    init_rig_nodes_condition(map);
    init_rig_nodes_conversion(map);
    init_rig_nodes_math(map);
    init_rig_nodes_matrix(map);
    init_rig_nodes_point_controllers(map);
    init_rig_nodes_rig_tool(map);
    init_rig_nodes_vector(map);
    init_rig_nodes_quaternion(map);
    init_rig_nodes_rotation(map);
    init_rig_nodes_transform(map);
    init_rig_nodes_trigonometry_math_operations(map);
    init_rig_nodes_dna_rig(map);
}
