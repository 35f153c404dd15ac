// Relaxation point, frame and frame constraint behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/angle_constarints.cpp"
#include "domain/scene/model/behaviours/attraction_point.cpp"
#include "domain/scene/model/behaviours/connection_point_two_body.cpp"
#include "domain/scene/model/behaviours/constraint.cpp"
#include "domain/scene/model/behaviours/constraint_view.cpp"
#include "domain/scene/model/behaviours/distance_limit_constraint.cpp"
#include "domain/scene/model/behaviours/floor_collision_relaxation_point.cpp"
#include "domain/scene/model/behaviours/orthogonal_additional_constraint.cpp"
#include "domain/scene/model/behaviours/point_on_frame.cpp"
#include "domain/scene/model/behaviours/pole_constraint.cpp"
#include "domain/scene/model/behaviours/relaxation_point.cpp"
#include "domain/scene/model/behaviours/rotation_constraint.cpp"
#include "domain/scene/model/behaviours/rotation_limits_constraint.cpp"
#include "domain/scene/model/behaviours/transformation_constraint.cpp"
#include "domain/scene/model/behaviours/translation_constraint.cpp"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.cpp"
#include "domain/scene/model/behaviours/two_frame_connection_point.cpp"
