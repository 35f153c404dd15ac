#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A collision mesh with its skin; no shape is built from it.
class MeshCollision : public Behaviour {
public:
    MeshCollision();
    ~MeshCollision() override;

    // The collision mesh (a Mesh asset).
    AssetRef<assets::Mesh> mesh;
    // The skin of that mesh (vertex weights, joint indices, inverse bind matrices) (a MeshDependency asset).
    AssetRef<assets::MeshDependency> mesh_dependency;
    // Active flag (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // Offset in the owner's frame (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Orientation in the owner's frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;
    // Per-axis scale (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
