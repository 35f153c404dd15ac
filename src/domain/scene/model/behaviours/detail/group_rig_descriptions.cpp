// Point controller, rig description, imported rig, mirror and T-pose behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/dna_rig.cpp"
#include "domain/scene/model/behaviours/hinge_settings.cpp"
#include "domain/scene/model/behaviours/joint_extra_attributes.cpp"
#include "domain/scene/model/behaviours/kv7_joint.cpp"
#include "domain/scene/model/behaviours/mirror.cpp"
#include "domain/scene/model/behaviours/part_scene.cpp"
#include "domain/scene/model/behaviours/point_ball.cpp"
#include "domain/scene/model/behaviours/point_hinge.cpp"
#include "domain/scene/model/behaviours/point_local_controller.cpp"
#include "domain/scene/model/behaviours/points_update_settings.cpp"
#include "domain/scene/model/behaviours/qrt_info.cpp"
#include "domain/scene/model/behaviours/rig_additional_info.cpp"
#include "domain/scene/model/behaviours/rig_info.cpp"
#include "domain/scene/model/behaviours/rig_object.cpp"
#include "domain/scene/model/behaviours/t_pose.cpp"
#include "domain/scene/model/behaviours/technical_links.cpp"
