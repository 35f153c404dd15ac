// Collision shape and rigid body behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/box_collision.cpp"
#include "domain/scene/model/behaviours/capsule_collision.cpp"
#include "domain/scene/model/behaviours/center_of_mass.cpp"
#include "domain/scene/model/behaviours/collision_material.cpp"
#include "domain/scene/model/behaviours/collision_penetration_cleaning.cpp"
#include "domain/scene/model/behaviours/convex_mesh_collision.cpp"
#include "domain/scene/model/behaviours/kinematic_mesh_collision.cpp"
#include "domain/scene/model/behaviours/mesh_collision.cpp"
#include "domain/scene/model/behaviours/physics_body.cpp"
#include "domain/scene/model/behaviours/ragdoll.cpp"
#include "domain/scene/model/behaviours/rigid_body.cpp"
#include "domain/scene/model/behaviours/rigid_body_view.cpp"
