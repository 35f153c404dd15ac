#include "domain/scene/model/behaviours/node_3d.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Node3d::Node3d() = default;
Node3d::~Node3d() = default;

namespace {

void registerNode3d() {
    rttr::registration::class_<Node3d> registration("Node3d");
    reg_class(registration, "");
    reg_property(registration, "ik", "If True current 3d object does not inherit parent transformation", &Node3d::ik);
    reg_property(registration, "ssc", "Activates segmental scale compensation which compensates scale so it is not inherited", &Node3d::ssc);
    reg_property(registration, "global_matrix", "Objects global transform matrix, allows calculation from object space to global space", &Node3d::global_matrix);
    reg_property(registration, "model_local_position", "Object local position in model pose, will be exported and imported to and from external formats. For humanoids might need to contain T-pose or A-pose", &Node3d::model_local_position);
    reg_property(registration, "model_local_rotation", "Object local rotation in model pose, will be exported and imported to and from external formats. For humanoids might need to contain T-pose or A-pose", &Node3d::model_local_rotation);
    reg_property(registration, "model_local_scale", "Object local scale in model pose, will be exported and imported to and from external formats. For humanoids might need to contain T-pose or A-pose", &Node3d::model_local_scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool node3dRegistered = (registerNode3d(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
