#pragma once

#include <functional>
#include <unordered_map>
#include <variant>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/collision/layer/shape.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace common::geometry {
struct Mesh;
}

namespace domain::scene::collision {

// Plain descriptions of the active collision shape behaviours of a scene, by owner object.
struct CollisionShapeCache {
    // What every shape description has.
    struct CommonShape {
        // Shape centre in the owner's frame, unscaled.
        Eigen::Vector3f position = Eigen::Vector3f::Zero();
        // Shape orientation in the owner's frame.
        Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
        // The owner's scale.
        Eigen::Vector3f scale = Eigen::Vector3f::Ones();
        // Whether the behaviour is active.
        bool is_active = true;
    };
    // A box.
    struct Box : CommonShape {
        // Full edge lengths.
        Eigen::Vector3f size = Eigen::Vector3f::Ones();
    };
    // A capsule along the owner's z.
    struct Capsule : CommonShape {
        // Radius of the caps.
        float radius = 0.5f;
        // Length of the cylinder.
        float length = 1.0f;
    };
    // The convex hull of a mesh asset's positions.
    struct ConvexHull : CommonShape {
        // Scale of the mesh.
        Eigen::Vector3f mesh_scale = Eigen::Vector3f::Ones();
        // The mesh asset.
        AssetId mesh;
    };
    // The triangles of a mesh asset.
    struct KinematicMesh : CommonShape {
        // Scale of the mesh.
        Eigen::Vector3f mesh_scale = Eigen::Vector3f::Ones();
        // The mesh asset.
        AssetId mesh;
    };
    // One shape description.
    using Shape = std::variant<Box, Capsule, ConvexHull, KinematicMesh>;
    // The shapes of one object, by shape behaviour.
    using ObjectShapes = std::unordered_map<BehaviourId, Shape>;

    // Objects with at least one active shape, and their shapes.
    std::unordered_map<ObjectId, ObjectShapes> objects;
};

// One compound shape per object, in the physics frame.
struct CollisionShapeStorage {
    // The compound shape of each object with an active shape.
    std::unordered_map<ObjectId, layer::ShapeRef> shapes;
    // Physics units per scene unit the shapes were built with.
    float scale = 1.0f;
};

// A storage and the cache it was built from, for updates of the changed objects only.
struct CollisionStorageAndCache {
    // The shapes.
    CollisionShapeStorage storage;
    // Their descriptions.
    CollisionShapeCache cache;
};

// The geometry of a mesh asset by its id; throws when there is none.
using MeshLookup = std::function<const common::geometry::Mesh&(const AssetId&)>;

// Builds the compound shape of one object from its descriptions and enters it into storage (replacing
// the object's shape); inactive descriptions add nothing, and without any sub-shape storage is unchanged.
// Throws common::ZvkException when a shape cannot be made, including meshes whose faces name positions
// that do not exist.
void buildAndAddShape(CollisionShapeStorage& storage, const ObjectId& object,
                      const CollisionShapeCache::ObjectShapes& shapes, const MeshLookup& meshes);

// A storage of every object of cache, built with scale.
CollisionShapeStorage buildShapes(const CollisionShapeCache& cache, float scale, const MeshLookup& meshes);

// Brings storageAndCache up to newCache: objects gone are erased, changed ones rebuilt, unchanged ones keep
// their very shapes. Throws as buildAndAddShape; the storage may then be partly updated and the old cache
// stays.
void updateStorageFromCache(CollisionStorageAndCache& storageAndCache, CollisionShapeCache newCache,
                            const MeshLookup& meshes);

// True when both maps hold the same behaviours with the same kinds of shapes and close values.
bool areShapeTheSame(const CollisionShapeCache::ObjectShapes& old, const CollisionShapeCache::ObjectShapes& fresh);

}  // namespace domain::scene::collision
