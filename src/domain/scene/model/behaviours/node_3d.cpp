#include "domain/scene/model/behaviours/node_3d.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Node3d::Node3d() = default;
Node3d::~Node3d() = default;

const Registration<Node3d> node3dRegistration{
    "Node3d",
    "",
    {
        {"ik", "If True current 3d object does not inherit parent transformation", &Node3d::ik},
        {"ssc", "Activates segmental scale compensation which compensates scale so it is not inherited", &Node3d::ssc},
        {"global_matrix", "Objects global transform matrix, allows calculation from object space to global space",
         &Node3d::global_matrix},
        {"model_local_position",
         "Object local position in model pose, will be exported and imported to and from external formats. For "
         "humanoids might need to contain T-pose or A-pose",
         &Node3d::model_local_position},
        {"model_local_rotation",
         "Object local rotation in model pose, will be exported and imported to and from external formats. For "
         "humanoids might need to contain T-pose or A-pose",
         &Node3d::model_local_rotation},
        {"model_local_scale",
         "Object local scale in model pose, will be exported and imported to and from external formats. For humanoids "
         "might need to contain T-pose or A-pose",
         &Node3d::model_local_scale},
    }};

}  // namespace domain::scene::model::behaviour
