// Scene object, display and manipulation behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/axis_orientation_view.cpp"
#include "domain/scene/model/behaviours/basic.cpp"
#include "domain/scene/model/behaviours/box_view.cpp"
#include "domain/scene/model/behaviours/clone.cpp"
#include "domain/scene/model/behaviours/custom_transform_data.cpp"
#include "domain/scene/model/behaviours/edge_view.cpp"
#include "domain/scene/model/behaviours/extended_hierarchy.cpp"
#include "domain/scene/model/behaviours/joint.cpp"
#include "domain/scene/model/behaviours/locator.cpp"
#include "domain/scene/model/behaviours/manipulator_locker.cpp"
#include "domain/scene/model/behaviours/node_3d.cpp"
#include "domain/scene/model/behaviours/objects_container.cpp"
#include "domain/scene/model/behaviours/pivot_customization.cpp"
#include "domain/scene/model/behaviours/point.cpp"
#include "domain/scene/model/behaviours/trajectory_customization.cpp"
#include "domain/scene/model/behaviours/transform.cpp"
