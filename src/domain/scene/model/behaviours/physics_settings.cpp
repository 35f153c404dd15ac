#include "domain/scene/model/behaviours/physics_settings.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsSettings::PhysicsSettings() = default;
PhysicsSettings::~PhysicsSettings() = default;

const Registration<PhysicsSettings> physicsSettingsRegistration{
    "PhysicsSettings",
    "",
    {
        {"mass", "The mass of the Prototype rigid body.", &PhysicsSettings::mass},
        {"width_rigid_body", "The width parameter for the prototype rigid body.", &PhysicsSettings::width_rigid_body},
        {"floor_collision_active",
         "If this is enabled, the rigid body won't be able to go through the ground level. Disabled by default.",
         &PhysicsSettings::floor_collision_active},
        {"floor_collision_radius", "The radius used to detect when the rigid body collides with the ground.",
         &PhysicsSettings::floor_collision_radius},
        {"rigidbody_object", "", &PhysicsSettings::rigidbody_object},
        {"ellipsoid", "", &PhysicsSettings::ellipsoid},
        {"rigidbody_position", "", &PhysicsSettings::rigidbody_position},
        {"rigidbody_rotation", "", &PhysicsSettings::rigidbody_rotation},
    }};

}  // namespace domain::scene::model::behaviour
