#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class MeshObject;
class RigidBody;

// A centre of mass taken over a list of rigid bodies.
class CenterOfMass : public Behaviour {
public:
    CenterOfMass();
    ~CenterOfMass() override;

    // The rigid bodies the centre of mass is taken over (RigidBody behaviours).
    std::vector<BehaviourRef<RigidBody>> rigid_bodies;
    // Global position of the centre of mass (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_global_target;
    // Fixed flag; no reader in this system (bool setting, false while null).
    SettingRefDef<bool, 0> is_fixed;
    // Mesh behaviours (MeshObject) that belong to it; no reader in this system (MeshObject behaviours).
    std::vector<BehaviourRef<MeshObject>> mesh_objects;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
