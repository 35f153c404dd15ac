#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The rigid body of a rig prototype object, drawn like a rigid body.
class RigidBodyView : public Behaviour {
public:
    RigidBodyView();
    ~RigidBodyView() override;

    // Combine with parent (bool setting, false while null).
    SettingRefDef<bool, 0> combine_with_parent;
    // Rotation (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;
    // Principal moments (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> principal_moments;
    // Ellipsoid (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> ellipsoid;
    // Position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Mass (float data, 0 while null).
    DataRefDef<float, 9> mass;
    // Width of the rigid body; no reader in this system (float data, 0 while null).
    DataRefDef<float, 9> width_rigid_body;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
