#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A collision shape made of the convex hull of a mesh.
class ConvexMeshCollision : public Behaviour {
public:
    ConvexMeshCollision();
    ~ConvexMeshCollision() override;

    // The mesh whose convex hull is the shape (a Mesh asset).
    AssetRef<assets::Mesh> mesh;
    // False leaves the hull out of collision (bool data, true while null).
    DataRefDef<bool, 6> is_active;
    // Offset of the mesh in the owner's frame (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Orientation of the mesh in the owner's frame (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;
    // Per-axis scale of the mesh vertices (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
