#include "domain/scene/model/behaviours/physics_settings.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PhysicsSettings::PhysicsSettings() = default;
PhysicsSettings::~PhysicsSettings() = default;

namespace {

void registerPhysicsSettings() {
    rttr::registration::class_<PhysicsSettings> registration("PhysicsSettings");
    reg_class(registration, "");
    reg_property(registration, "mass", "The mass of the Prototype rigid body.", &PhysicsSettings::mass);
    reg_property(registration, "width_rigid_body", "The width parameter for the prototype rigid body.", &PhysicsSettings::width_rigid_body);
    reg_property(registration, "floor_collision_active", "If this is enabled, the rigid body won't be able to go through the ground level. Disabled by default.", &PhysicsSettings::floor_collision_active);
    reg_property(registration, "floor_collision_radius", "The radius used to detect when the rigid body collides with the ground.", &PhysicsSettings::floor_collision_radius);
    reg_property(registration, "rigidbody_object", "", &PhysicsSettings::rigidbody_object);
    reg_property(registration, "ellipsoid", "", &PhysicsSettings::ellipsoid);
    reg_property(registration, "rigidbody_position", "", &PhysicsSettings::rigidbody_position);
    reg_property(registration, "rigidbody_rotation", "", &PhysicsSettings::rigidbody_rotation);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool physicsSettingsRegistered = (registerPhysicsSettings(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
