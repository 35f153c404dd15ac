#include "domain/scene/collision/shape_storage_builder.h"

#include "common/math/rotation.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/collision/queries/collision_transform.h"
#include "domain/scene/collision/scene_values.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/box_collision.h"
#include "domain/scene/model/behaviours/capsule_collision.h"
#include "domain/scene/model/behaviours/convex_mesh_collision.h"
#include "domain/scene/model/behaviours/kinematic_mesh_collision.h"
#include "domain/scene/model/behaviours/node_3d.h"
#include "domain/scene/scene.h"

namespace domain::scene::collision {

namespace bh = model::behaviour;

ShapeStorageBuilder::ShapeStorageBuilder(const model::Topology& topology, const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues,
                                         const assets::AssetsManager& assets, float scale)
    : topology_(topology), statics_(statics), frameValues_(frameValues), assets_(assets), scale_(scale) {}

template <class T>
CollisionShapeCache::CommonShape ShapeStorageBuilder::getCommonShape(const T& behaviour) const {
    const SceneValues values{topology_, statics_, frameValues_};
    CollisionShapeCache::CommonShape common;
    common.position = values.get(behaviour.position);
    common.rotation = values.get(behaviour.rotation).toQuaternion();
    common.is_active = values.get(behaviour.is_active);
    const auto* node = findBehaviour<bh::Node3d>(behaviour.objectId, topology_);
    Eigen::Matrix4f matrix = Eigen::Matrix4f::Identity();
    if (node != nullptr && !node->global_matrix.isNull()) matrix = values.get(node->global_matrix);
    common.scale = extractScaleFromMatrix(matrix);
    return common;
}

CollisionShapeCache::Box ShapeStorageBuilder::getCollisionShapeBox(const bh::BoxCollision& behaviour) const {
    CollisionShapeCache::Box box;
    static_cast<CollisionShapeCache::CommonShape&>(box) = getCommonShape(behaviour);
    box.size = SceneValues{topology_, statics_, frameValues_}.get(behaviour.size);
    return box;
}

CollisionShapeCache::Capsule ShapeStorageBuilder::getCollisionShapeCapsule(
    const bh::CapsuleCollision& behaviour) const {
    const SceneValues values{topology_, statics_, frameValues_};
    CollisionShapeCache::Capsule capsule;
    static_cast<CollisionShapeCache::CommonShape&>(capsule) = getCommonShape(behaviour);
    capsule.radius = values.get(behaviour.radius);
    capsule.length = values.get(behaviour.length);
    return capsule;
}

namespace {
// The description of a mesh collider: its common part, mesh scale and mesh asset.
template <class Description, class B>
Description meshDescription(CollisionShapeCache::CommonShape common, const B& behaviour, const SceneValues& values) {
    Description description;
    static_cast<CollisionShapeCache::CommonShape&>(description) = std::move(common);
    description.mesh_scale = values.get(behaviour.scale);
    description.mesh = behaviour.mesh.untyped();
    return description;
}
}  // namespace

CollisionShapeCache::ConvexHull ShapeStorageBuilder::getCollisionShapeConvexHull(
    const bh::ConvexMeshCollision& behaviour) const {
    return meshDescription<CollisionShapeCache::ConvexHull>(getCommonShape(behaviour), behaviour,
                                                            {topology_, statics_, frameValues_});
}

CollisionShapeCache::KinematicMesh ShapeStorageBuilder::getCollisionShapeKinematicMesh(
    const bh::KinematicMeshCollision& behaviour) const {
    return meshDescription<CollisionShapeCache::KinematicMesh>(getCommonShape(behaviour), behaviour,
                                                               {topology_, statics_, frameValues_});
}

CollisionShapeCache ShapeStorageBuilder::buildCache() const {
    const SceneValues values{topology_, statics_, frameValues_};
    CollisionShapeCache cache;
    const auto enter = [&](const auto& behaviour, CollisionShapeCache::Shape shape) {
        cache.objects[behaviour.objectId].emplace(behaviour.id, std::move(shape));
    };
    // The activity is read first so that an inactive shape's other values are never touched.
    forEachBehaviour<bh::BoxCollision>(topology_, [&](const bh::BoxCollision& b) {
        if (values.get(b.is_active)) enter(b, getCollisionShapeBox(b));
    });
    forEachBehaviour<bh::CapsuleCollision>(topology_, [&](const bh::CapsuleCollision& b) {
        if (values.get(b.is_active)) enter(b, getCollisionShapeCapsule(b));
    });
    forEachBehaviour<bh::ConvexMeshCollision>(topology_, [&](const bh::ConvexMeshCollision& b) {
        if (values.get(b.is_active)) enter(b, getCollisionShapeConvexHull(b));
    });
    forEachBehaviour<bh::KinematicMeshCollision>(topology_, [&](const bh::KinematicMeshCollision& b) {
        if (values.get(b.is_active)) enter(b, getCollisionShapeKinematicMesh(b));
    });
    return cache;
}

CollisionShapeStorage ShapeStorageBuilder::buildShapes(const CollisionShapeCache& cache) const {
    return collision::buildShapes(cache, scale_, meshLookup());
}

void ShapeStorageBuilder::buildAndAddShape(CollisionShapeStorage& storage, const ObjectId& objectId,
                                           const CollisionShapeCache::ObjectShapes& shapes) const {
    collision::buildAndAddShape(storage, objectId, shapes, meshLookup());
}

const common::geometry::Mesh& ShapeStorageBuilder::mesh(const AssetId& id) const {
    return dynamic_cast<const assets::Mesh&>(assets_.at(id)).geometry;
}

MeshLookup ShapeStorageBuilder::meshLookup() const {
    return [this](const AssetId& id) -> const common::geometry::Mesh& { return mesh(id); };
}

CollisionShapeStorage getCollisionShapeStorage(const model::Topology& topology,
                                               const model::Data_value_storage& statics,
                                               const model::Data_value_storage& frameValues,
                                               const assets::AssetsManager& assets, float scale) {
    const ShapeStorageBuilder builder(topology, statics, frameValues, assets, scale);
    return builder.buildShapes(builder.buildCache());
}

CollisionShapeStorage getCollisionShapeStorage(const Scene& scene, float scale) {
    return getCollisionShapeStorage(scene.getTopology(), scene.getStatics(), frameValuesOf(scene, 0),
                                    scene.getAssetsManager(), scale);
}

CollisionStorageAndCache getCollisionShapeStorageAndCache(const model::Topology& topology,
                                                          const model::Data_value_storage& statics,
                                                          const model::Data_value_storage& frameValues,
                                                          const assets::AssetsManager& assets, float scale) {
    const ShapeStorageBuilder builder(topology, statics, frameValues, assets, scale);
    CollisionStorageAndCache result;
    result.cache = builder.buildCache();
    result.storage = builder.buildShapes(result.cache);
    return result;
}

void updateCollisionShapeStorageAndCache(CollisionStorageAndCache& storageAndCache, const model::Topology& topology,
                                         const model::Data_value_storage& statics,
                                         const model::Data_value_storage& frameValues,
                                         const assets::AssetsManager& assets) {
    const ShapeStorageBuilder builder(topology, statics, frameValues, assets, storageAndCache.storage.scale);
    updateStorageFromCache(storageAndCache, builder.buildCache(), builder.meshLookup());
}

}  // namespace domain::scene::collision
