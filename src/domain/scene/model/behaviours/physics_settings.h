#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The settings of a prototype rigid body.
class PhysicsSettings : public Behaviour {
public:
    PhysicsSettings();
    ~PhysicsSettings() override;

    // Mass of the rigid body (float data, 0 while null).
    DataRefDef<float, 9> mass;
    // Width of the rigid body (float data, 0 while null).
    DataRefDef<float, 9> width_rigid_body;
    // When true, the body may not pass below the ground level (bool data, true while null).
    DataRefDef<bool, 6> floor_collision_active;
    // Radius for detecting contact with the ground (float data, 0 while null).
    DataRefDef<float, 9> floor_collision_radius;
    // Ellipsoid of the rigid body (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> ellipsoid;
    // Position of the rigid body (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> rigidbody_position;
    // Rotation of the rigid body (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rigidbody_rotation;
    // The object of the rigid body.
    ObjectId rigidbody_object;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
