#pragma once

#include "domain/scene/collision/queries/shape_storage.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {
class Scene;
}
namespace domain::scene::assets {
class AssetsManager;
}
namespace domain::scene::model {
class Topology;
namespace behaviour {
class BoxCollision;
class CapsuleCollision;
class ConvexMeshCollision;
class KinematicMeshCollision;
}  // namespace behaviour
}  // namespace domain::scene::model

namespace domain::scene::collision {

// Reads the active collision shape behaviours of a scene at one frame into descriptions and builds their
// shapes. Holds its arguments without owning them; lives for one build or update.
class ShapeStorageBuilder {
public:
    // scale: physics units per scene unit of the shapes built.
    ShapeStorageBuilder(const model::Topology& topology, const model::Data_value_storage& statics,
                        const model::Data_value_storage& frameValues, const assets::AssetsManager& assets, float scale);

    // What every shape description has, read from a shape behaviour and its owner's global matrix.
    template <class T>
    CollisionShapeCache::CommonShape getCommonShape(const T& behaviour) const;
    CollisionShapeCache::Box getCollisionShapeBox(const model::behaviour::BoxCollision& behaviour) const;
    CollisionShapeCache::Capsule getCollisionShapeCapsule(const model::behaviour::CapsuleCollision& behaviour) const;
    CollisionShapeCache::ConvexHull getCollisionShapeConvexHull(
        const model::behaviour::ConvexMeshCollision& behaviour) const;
    CollisionShapeCache::KinematicMesh getCollisionShapeKinematicMesh(
        const model::behaviour::KinematicMeshCollision& behaviour) const;

    // Descriptions of every active shape behaviour, by owner.
    CollisionShapeCache buildCache() const;
    // The storage of every object of cache, with the builder's scale.
    CollisionShapeStorage buildShapes(const CollisionShapeCache& cache) const;
    // Builds one object's compound shape into storage (see collision::buildAndAddShape).
    void buildAndAddShape(CollisionShapeStorage& storage, const ObjectId& objectId,
                          const CollisionShapeCache::ObjectShapes& shapes) const;

    // The geometry of a mesh asset; common::ZvkException when there is none, std::bad_cast when the asset
    // is not a mesh.
    const common::geometry::Mesh& mesh(const AssetId& id) const;
    // mesh() as a lookup for the storage functions.
    MeshLookup meshLookup() const;

private:
    const model::Topology& topology_;
    const model::Data_value_storage& statics_;
    const model::Data_value_storage& frameValues_;
    const assets::AssetsManager& assets_;
    float scale_;
};

// The storage of the shapes of the topology at the frame whose values are frameValues.
CollisionShapeStorage getCollisionShapeStorage(const model::Topology& topology,
                                               const model::Data_value_storage& statics,
                                               const model::Data_value_storage& frameValues,
                                               const assets::AssetsManager& assets, float scale);
// The storage of the scene's shapes at its first frame (not the current one); std::out_of_range for a scene
// without frames.
CollisionShapeStorage getCollisionShapeStorage(const Scene& scene, float scale);
// The storage and the descriptions it was built from.
CollisionStorageAndCache getCollisionShapeStorageAndCache(const model::Topology& topology,
                                                          const model::Data_value_storage& statics,
                                                          const model::Data_value_storage& frameValues,
                                                          const assets::AssetsManager& assets, float scale);
// Brings storageAndCache up to the topology at a frame, rebuilding changed objects only, with its own scale.
void updateCollisionShapeStorageAndCache(CollisionStorageAndCache& storageAndCache, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues,
                                         const assets::AssetsManager& assets);

}  // namespace domain::scene::collision
