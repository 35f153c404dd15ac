#include "domain/scene/collision/queries/shape_storage.h"

#include <algorithm>

#include <fmt/core.h>

#include "common/geometry_attributes.h"
#include "common/zvk_exception.h"
#include "domain/scene/collision/layer/convex_hull.h"
#include "domain/scene/collision/queries/collision_transform.h"
#include "domain/scene/collision/queries/mesh_checks.h"

namespace domain::scene::collision {
namespace {

using Cache = CollisionShapeCache;

// Turns +Y into +Z: the layer's capsules lie along Y, the descriptions' along z.
const Eigen::Quaternionf quarter_turn_x(0.70710677f, 0.70710677f, 0.0f, 0.0f);

std::vector<Eigen::Vector3f> scaledPositions(const common::geometry::Mesh& mesh, const Eigen::Vector3f& factor) {
    std::vector<Eigen::Vector3f> points;
    points.reserve(mesh.positions.size());
    for (const auto& p : mesh.positions) points.push_back(factor.cwiseProduct(p.head<3>()));
    return points;
}

layer::ShapeRef makeShape(const Cache::Box& box, float k) {
    const Eigen::Vector3f half = k * getBoxCollisionSize(box.scale, box.size) / 2.0f;
    const float radius = std::min(static_cast<float>(0.99 * static_cast<double>(half.minCoeff())), 0.05f);
    return layer::Shape::makeBox(half, radius);
}

layer::ShapeRef makeShape(const Cache::Capsule& capsule, float k) {
    const auto [radius, length] = getCapsuleCollisionSize(capsule.scale, capsule.radius, capsule.length);
    return layer::Shape::makeCapsule(k * length / 2.0f, k * radius);
}

layer::ShapeRef makeShape(const Cache::ConvexHull& hull, float k, const MeshLookup& meshes) {
    const common::geometry::Mesh& mesh = meshes(hull.mesh);
    checkMeshIndices(mesh, hull.mesh);
    const auto points = scaledPositions(mesh, k * getMeshCollisionScale(hull.scale, hull.mesh_scale));
    return layer::Shape::makeConvexHull(layer::buildConvexHull(points, {0.001f, 0.05f, 0.05f}));
}

layer::ShapeRef makeShape(const Cache::KinematicMesh& kinematic, float k, const MeshLookup& meshes) {
    const common::geometry::Mesh& mesh = meshes(kinematic.mesh);
    checkMeshIndices(mesh, kinematic.mesh);
    const int faceSize = mesh.vertices_in_polygon;
    if (faceSize < 3)
        throw common::ZvkException(fmt::format("Mesh {} has faces of {} corners, which make no triangles",
                                               to_string(kinematic.mesh), faceSize));
    std::vector<layer::Triangle> triangles;
    // Only complete faces count; each gives the triangle of its first three corners.
    for (std::size_t first = 0; first + faceSize <= mesh.vertices.size(); first += faceSize)
        triangles.push_back({static_cast<std::uint32_t>(mesh.vertices[first].vertex_index),
                             static_cast<std::uint32_t>(mesh.vertices[first + 1].vertex_index),
                             static_cast<std::uint32_t>(mesh.vertices[first + 2].vertex_index)});
    return layer::Shape::makeTriangleMesh(
        scaledPositions(mesh, k * getMeshCollisionScale(kinematic.scale, kinematic.mesh_scale)), std::move(triangles));
}

const Cache::CommonShape& common(const Cache::Shape& shape) {
    return std::visit([](const auto& s) -> const Cache::CommonShape& { return s; }, shape);
}

bool approximatelyEqual(const Eigen::Vector4f& a, const Eigen::Vector4f& b) {
    const float epsilonSquared = 1e-5f * 1e-5f;
    return (a - b).squaredNorm() <= epsilonSquared * std::min(a.squaredNorm(), b.squaredNorm());
}

bool approximatelyEqual(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return approximatelyEqual(Eigen::Vector4f(a.x(), a.y(), a.z(), 0.0f), Eigen::Vector4f(b.x(), b.y(), b.z(), 0.0f));
}

bool within(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return ((a - b).cwiseAbs().array() < 0.001f).all();
}
bool within(float a, float b) {
    return std::abs(a - b) < 0.001f;
}

bool sameOwn(const Cache::Box& a, const Cache::Box& b) {
    return within(a.size, b.size);
}
bool sameOwn(const Cache::Capsule& a, const Cache::Capsule& b) {
    return within(a.radius, b.radius) && within(a.length, b.length);
}
bool sameOwn(const Cache::ConvexHull& a, const Cache::ConvexHull& b) {
    return within(a.mesh_scale, b.mesh_scale) && a.mesh == b.mesh;
}
bool sameOwn(const Cache::KinematicMesh& a, const Cache::KinematicMesh& b) {
    return within(a.mesh_scale, b.mesh_scale) && a.mesh == b.mesh;
}

}  // namespace

void buildAndAddShape(CollisionShapeStorage& storage, const ObjectId& object, const Cache::ObjectShapes& shapes,
                      const MeshLookup& meshes) {
    const float k = storage.scale;
    std::vector<layer::SubShape> subShapes;
    for (const auto& [behaviour, description] : shapes) {
        const Cache::CommonShape& base = common(description);
        if (!base.is_active) continue;
        layer::SubShape sub;
        sub.position = k * base.scale.cwiseProduct(base.position);
        sub.rotation = base.rotation;
        std::visit(
            [&](const auto& shape) {
                using T = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<T, Cache::Box> || std::is_same_v<T, Cache::Capsule>)
                    sub.shape = makeShape(shape, k);
                else
                    sub.shape = makeShape(shape, k, meshes);
                if constexpr (std::is_same_v<T, Cache::Capsule>) sub.rotation = base.rotation * quarter_turn_x;
            },
            description);
        subShapes.push_back(std::move(sub));
    }
    if (subShapes.empty()) return;
    storage.shapes[object] = layer::Shape::makeCompound(std::move(subShapes));
}

CollisionShapeStorage buildShapes(const CollisionShapeCache& cache, float scale, const MeshLookup& meshes) {
    CollisionShapeStorage storage;
    storage.scale = scale;
    for (const auto& [object, shapes] : cache.objects) buildAndAddShape(storage, object, shapes, meshes);
    return storage;
}

void updateStorageFromCache(CollisionStorageAndCache& storageAndCache, CollisionShapeCache newCache,
                            const MeshLookup& meshes) {
    auto& storage = storageAndCache.storage;
    const auto& old = storageAndCache.cache.objects;
    for (const auto& [object, shapes] : old)
        if (!newCache.objects.count(object)) storage.shapes.erase(object);
    for (const auto& [object, shapes] : newCache.objects) {
        const auto previous = old.find(object);
        if (previous != old.end() && areShapeTheSame(previous->second, shapes)) continue;
        storage.shapes.erase(object);
        buildAndAddShape(storage, object, shapes, meshes);
    }
    storageAndCache.cache = std::move(newCache);
}

bool areShapeTheSame(const Cache::ObjectShapes& old, const Cache::ObjectShapes& fresh) {
    if (old.size() != fresh.size()) return false;
    for (const auto& [behaviour, description] : old) {
        const auto it = fresh.find(behaviour);
        if (it == fresh.end() || it->second.index() != description.index()) return false;
        const Cache::CommonShape& a = common(description);
        const Cache::CommonShape& b = common(it->second);
        if (!approximatelyEqual(a.position, b.position) || !approximatelyEqual(a.scale, b.scale) ||
            !approximatelyEqual(Eigen::Vector4f(a.rotation.coeffs()), Eigen::Vector4f(b.rotation.coeffs())) ||
            a.is_active != b.is_active)
            return false;
        const bool same = std::visit(
            [&](const auto& shape) {
                using T = std::decay_t<decltype(shape)>;
                return sameOwn(shape, std::get<T>(it->second));
            },
            description);
        if (!same) return false;
    }
    return true;
}

}  // namespace domain::scene::collision
