#include "domain/scene/collision/layer/shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <fmt/core.h>

#include "common/zvk_exception.h"
#include "domain/scene/collision/layer/shape_impl.h"

namespace domain::scene::collision::layer {
namespace {

using detail::fromBt;
using detail::toBt;

std::unique_ptr<btConvexHullShape> makeCore(const std::vector<Eigen::Vector3f>& points, float margin = 0.0f) {
    auto core = std::make_unique<btConvexHullShape>(points.front().data(), static_cast<int>(points.size()),
                                                    static_cast<int>(sizeof(Eigen::Vector3f)));
    core->setMargin(margin);
    return core;
}

void checkFinitePositive(float value, const char* what) {
    if (!std::isfinite(value) || value <= 0.0f)
        throw common::ZvkException(fmt::format("Collision shape {} must be a positive number, got {}", what, value));
}

std::vector<std::uint8_t> findActiveEdges(const std::vector<Triangle>& triangles,
                                          const std::vector<Eigen::Vector3f>& normals) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::pair<int, int>>> edges;
    for (int t = 0; t < static_cast<int>(triangles.size()); ++t)
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = triangles[t][e];
            const std::uint32_t b = triangles[t][(e + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].emplace_back(t, e);
        }
    std::vector<std::uint8_t> active(triangles.size(), 0);
    for (const auto& [key, users] : edges) {
        const bool isActive =
            users.size() != 2 || normals[users[0].first].dot(normals[users[1].first]) < active_edge_cos;
        if (isActive)
            for (const auto& [t, e] : users) active[t] |= static_cast<std::uint8_t>(1u << e);
    }
    return active;
}

}  // namespace

Shape::Shape(common::PimplPtr<Impl> impl) : impl_(std::move(impl)) {}
Shape::~Shape() = default;

ShapeRef Shape::makeBox(const Eigen::Vector3f& halfExtent, float convexRadius) {
    for (int i = 0; i < 3; ++i) checkFinitePositive(halfExtent[i], "box half extent");
    if (!(convexRadius >= 0.0f) || convexRadius > halfExtent.minCoeff())
        throw common::ZvkException(
            fmt::format("Box convex radius {} must lie between 0 and the smallest half extent {}", convexRadius,
                        halfExtent.minCoeff()));
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::Box;
    impl->half_extent = halfExtent;
    impl->radius = convexRadius;
    const Eigen::Vector3f core = halfExtent - Eigen::Vector3f::Constant(convexRadius);
    for (int corner = 0; corner < 8; ++corner)
        impl->core_points.emplace_back(corner & 1 ? core.x() : -core.x(), corner & 2 ? core.y() : -core.y(),
                                       corner & 4 ? core.z() : -core.z());
    impl->core = makeCore(impl->core_points);
    impl->rounded = makeCore(impl->core_points, impl->radius);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Eigen::Vector4f plane = Eigen::Vector4f::Zero();
            plane[axis] = sign;
            plane.w() = -halfExtent[axis];
            impl->planes.push_back(plane);
        }
    impl->bounds = {-halfExtent, halfExtent};
    impl->volume = 8.0f * halfExtent.prod();
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makeCapsule(float halfHeight, float radius) {
    checkFinitePositive(radius, "capsule radius");
    if (!std::isfinite(halfHeight) || halfHeight < 0.0f)
        throw common::ZvkException(fmt::format("Capsule half height must be zero or positive, got {}", halfHeight));
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::Capsule;
    impl->radius = radius;
    impl->half_height = halfHeight;
    impl->core_points = {{0.0f, -halfHeight, 0.0f}, {0.0f, halfHeight, 0.0f}};
    impl->core = makeCore(impl->core_points);
    impl->rounded = makeCore(impl->core_points, impl->radius);
    const Eigen::Vector3f extent(radius, halfHeight + radius, radius);
    impl->bounds = {-extent, extent};
    const float pi = std::numbers::pi_v<float>;
    impl->volume = pi * radius * radius * 2.0f * halfHeight + 4.0f / 3.0f * pi * radius * radius * radius;
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makeSphere(float radius) {
    checkFinitePositive(radius, "sphere radius");
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::Sphere;
    impl->radius = radius;
    impl->core_points = {Eigen::Vector3f::Zero()};
    impl->core = makeCore(impl->core_points);
    impl->rounded = makeCore(impl->core_points, impl->radius);
    impl->bounds = {Eigen::Vector3f::Constant(-radius), Eigen::Vector3f::Constant(radius)};
    impl->volume = 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makeConvexHull(ConvexHull hull) {
    const auto badCorner = std::find_if(hull.face_indices.begin(), hull.face_indices.end(),
                                        [&](std::uint8_t corner) { return corner >= hull.points.size(); });
    const bool badFace = std::any_of(hull.faces.begin(), hull.faces.end(), [&](const HullFace& face) {
        return face.count < 3 || face.first + face.count > hull.face_indices.size();
    });
    if (hull.points.size() < 4 || hull.core_points.empty() || hull.faces.empty() ||
        hull.planes.size() != hull.faces.size() || badCorner != hull.face_indices.end() || badFace)
        throw common::ZvkException("Convex hull shape needs a hull made by the hull builder");
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::ConvexHull;
    impl->radius = hull.convex_radius;
    impl->core_points = hull.core_points;
    impl->core = makeCore(impl->core_points);
    impl->rounded = makeCore(impl->core_points, impl->radius);
    impl->planes = hull.planes;
    for (const auto& p : hull.points) impl->bounds.extend(p);
    impl->center_of_mass = hull.center_of_mass;
    impl->volume = hull.volume;
    impl->hull = std::move(hull);
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makeTriangleMesh(std::vector<Eigen::Vector3f> vertices, std::vector<Triangle> triangles) {
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!vertices[i].allFinite()) throw common::ZvkException(fmt::format("Mesh vertex {} is not finite", i));
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::TriangleMesh;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (std::uint32_t corner : triangles[t])
            if (corner >= vertices.size())
                throw common::ZvkException(fmt::format("Mesh triangle {} names vertex {}, but the mesh has {} vertices",
                                                       t, corner, vertices.size()));
        const Eigen::Vector3f normal = (vertices[triangles[t][1]] - vertices[triangles[t][0]])
                                           .cross(vertices[triangles[t][2]] - vertices[triangles[t][0]]);
        const float length = normal.norm();
        if (!(length > 0.0f)) continue;
        impl->triangles.push_back(triangles[t]);
        impl->normals.push_back(normal / length);
    }
    if (impl->triangles.empty()) throw common::ZvkException("Mesh shape has no triangle with an area");
    for (const auto& v : vertices) impl->bounds.extend(v);
    impl->vertices = std::move(vertices);
    impl->active_edges = findActiveEdges(impl->triangles, impl->normals);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(impl->triangles.size());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl->triangles.data());
    part.m_triangleIndexStride = static_cast<int>(sizeof(Triangle));
    part.m_numVertices = static_cast<int>(impl->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(impl->vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(Eigen::Vector3f));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    impl->mesh_array = std::make_unique<btTriangleIndexVertexArray>();
    impl->mesh_array->addIndexedMesh(part, PHY_INTEGER);
    impl->bvh = std::make_unique<btBvhTriangleMeshShape>(impl->mesh_array.get(), true, true);
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makeCompound(std::vector<SubShape> subShapes) {
    if (subShapes.empty()) throw common::ZvkException("Compound shape needs at least one sub-shape");
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::Compound;
    Eigen::Vector3f moment = Eigen::Vector3f::Zero();
    for (std::size_t i = 0; i < subShapes.size(); ++i) {
        SubShape& sub = subShapes[i];
        if (!sub.shape || sub.shape->kind() == ShapeKind::Compound || sub.shape->kind() == ShapeKind::Plane)
            throw common::ZvkException(
                fmt::format("Compound sub-shape {} is missing or of a kind a compound cannot hold", i));
        if (!sub.position.allFinite() || !sub.rotation.coeffs().allFinite() || !(sub.rotation.squaredNorm() > 0.0f))
            throw common::ZvkException(fmt::format("Compound sub-shape {} has a placement that is not finite", i));
        sub.rotation.normalize();
        const Bounds& b = sub.shape->localBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Eigen::Vector3f local(corner & 1 ? b.max.x() : b.min.x(), corner & 2 ? b.max.y() : b.min.y(),
                                        corner & 4 ? b.max.z() : b.min.z());
            impl->bounds.extend(sub.position + sub.rotation * local);
        }
        impl->volume += sub.shape->volume();
        moment += sub.shape->volume() * (sub.position + sub.rotation * sub.shape->centerOfMass());
    }
    if (impl->volume > 0.0f) impl->center_of_mass = moment / impl->volume;
    impl->children = std::move(subShapes);
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeRef Shape::makePlane(const Eigen::Vector3f& normal, float constant, float halfExtent) {
    const float length = normal.norm();
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(constant))
        throw common::ZvkException("Plane shape needs a finite normal of non-zero length and a finite constant");
    checkFinitePositive(halfExtent, "plane half extent");
    auto impl = common::PimplPtr<Impl>::make();
    impl->kind = ShapeKind::Plane;
    impl->plane << normal / length, constant / length;
    impl->plane_half_extent = halfExtent;
    const Eigen::Vector3f centre = -impl->plane.w() * impl->plane.head<3>();
    impl->bounds = {centre - Eigen::Vector3f::Constant(halfExtent), centre + Eigen::Vector3f::Constant(halfExtent)};
    return ShapeRef(new Shape(std::move(impl)));
}

ShapeKind Shape::kind() const {
    return impl_->kind;
}
Eigen::Vector3f Shape::centerOfMass() const {
    return impl_->center_of_mass;
}
float Shape::volume() const {
    return impl_->volume;
}
const Bounds& Shape::localBounds() const {
    return impl_->bounds;
}
float Shape::convexRadius() const {
    return impl_->radius;
}
Eigen::Vector3f Shape::boxHalfExtent() const {
    return impl_->half_extent;
}
float Shape::capsuleHalfHeight() const {
    return impl_->half_height;
}
const ConvexHull* Shape::convexHull() const {
    return impl_->hull ? &*impl_->hull : nullptr;
}
const std::vector<SubShape>& Shape::subShapes() const {
    return impl_->children;
}
const std::vector<Eigen::Vector3f>& Shape::meshVertices() const {
    return impl_->vertices;
}
const std::vector<Triangle>& Shape::meshTriangles() const {
    return impl_->triangles;
}
const std::vector<std::uint8_t>& Shape::meshActiveEdges() const {
    return impl_->active_edges;
}
Eigen::Vector4f Shape::plane() const {
    return impl_->plane;
}

Eigen::Vector3f Shape::surfaceNormal(const SubShapeId& subShape, const Eigen::Vector3f& point) const {
    const Impl& s = *impl_;
    switch (s.kind) {
        case ShapeKind::Compound: {
            if (subShape.child < 0 || subShape.child >= static_cast<int>(s.children.size()))
                return Eigen::Vector3f::UnitY();
            const SubShape& child = s.children[subShape.child];
            const Eigen::Vector3f local = child.rotation.conjugate() * (point - child.position);
            return child.rotation * child.shape->surfaceNormal({-1, subShape.triangle}, local);
        }
        case ShapeKind::TriangleMesh:
            if (subShape.triangle < 0 || subShape.triangle >= static_cast<int>(s.normals.size()))
                return Eigen::Vector3f::UnitY();
            return s.normals[subShape.triangle];
        case ShapeKind::Plane:
            return s.plane.head<3>();
        default:
            break;
    }
    Eigen::Vector3f closest;
    const float distance = s.coreDistance(point, &closest);
    const float scale = std::max(1.0f, s.bounds.halfExtent().maxCoeff());
    if (distance > 1e-5f * scale) return (point - closest).normalized();
    if (!s.planes.empty()) {
        int best = 0;
        float bestDistance = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < static_cast<int>(s.planes.size()); ++i) {
            const float d = s.planes[i].head<3>().dot(point) + s.planes[i].w();
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return s.planes[best].head<3>();
    }
    if (s.kind == ShapeKind::Capsule) {
        const Eigen::Vector3f radial(point.x(), 0.0f, point.z());
        if (radial.norm() > 0.0f) return radial.normalized();
    }
    return point.norm() > 0.0f ? Eigen::Vector3f(point.normalized()) : Eigen::Vector3f::UnitY();
}

float Shape::Impl::coreDistance(const Eigen::Vector3f& point, Eigen::Vector3f* closest) const {
    // Points, segments and boxes have closed forms; only hulls need the iterative solver.
    if (kind == ShapeKind::Sphere || kind == ShapeKind::Capsule || kind == ShapeKind::Box) {
        const Eigen::Vector3f core = kind == ShapeKind::Box
                                         ? Eigen::Vector3f(half_extent - Eigen::Vector3f::Constant(radius))
                                         : Eigen::Vector3f(0.0f, half_height, 0.0f);
        const Eigen::Vector3f nearest = point.cwiseMax(-core).cwiseMin(core);
        if (closest) *closest = nearest;
        const float outside = (point - nearest).norm();
        if (outside > 0.0f || kind != ShapeKind::Box) return outside;
        return (point.cwiseAbs() - core).maxCoeff();
    }
    btSphereShape probe(0.0f);
    btTransform at;
    at.setIdentity();
    at.setOrigin(toBt(point));
    btTransform identity;
    identity.setIdentity();
    btGjkEpaSolver2::sResults results;
    if (btGjkEpaSolver2::Distance(&probe, at, core.get(), identity, btVector3(1.0f, 0.0f, 0.0f), results)) {
        if (closest) *closest = fromBt(results.witnesses[1]);
        return results.distance;
    }
    if (closest) *closest = point;
    if (!planes.empty() && kind == ShapeKind::Box) {
        // Inside a box core the depth is the distance to the nearest core face.
        float best = -std::numeric_limits<float>::infinity();
        for (const auto& plane : planes) best = std::max(best, plane.head<3>().dot(point) + plane.w() + radius);
        return std::min(best, 0.0f);
    }
    if (btGjkEpaSolver2::Penetration(&probe, at, core.get(), identity, btVector3(1.0f, 0.0f, 0.0f), results, false))
        return std::min(-std::abs(results.distance), 0.0f);
    return 0.0f;
}

Eigen::Vector3f Shape::Impl::support(const Eigen::Vector3f& direction) const {
    int best = 0;
    float bestDot = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(core_points.size()); ++i) {
        const float d = core_points[i].dot(direction);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    const float length = direction.norm();
    return core_points[best] + (length > 0.0f ? Eigen::Vector3f(radius * direction / length) : Eigen::Vector3f::Zero());
}

std::vector<Eigen::Vector3f> Shape::Impl::supportingFace(const Eigen::Vector3f& direction) const {
    std::vector<Eigen::Vector3f> face;
    const float length = direction.norm();
    if (!(length > 0.0f)) return face;
    const Eigen::Vector3f d = direction / length;
    switch (kind) {
        case ShapeKind::Box: {
            int axis = 0;
            d.cwiseAbs().maxCoeff(&axis);
            const float sign = d[axis] > 0.0f ? 1.0f : -1.0f;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // Counter-clockwise seen from outside along +axis; reversed on the -axis side.
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
                const int k = sign > 0.0f ? i : 3 - i;
                Eigen::Vector3f p;
                p[axis] = sign * half_extent[axis];
                p[u] = corners[k][0] * half_extent[u];
                p[v] = corners[k][1] * half_extent[v];
                face.push_back(p);
            }
            break;
        }
        case ShapeKind::Capsule: {
            // A capsule lying across the direction touches along a line of its cylinder.
            if (std::abs(d.y()) > 0.1f) break;
            const Eigen::Vector3f radial = Eigen::Vector3f(d.x(), 0.0f, d.z()).normalized() * radius;
            face = {Eigen::Vector3f(0.0f, -half_height, 0.0f) + radial,
                    Eigen::Vector3f(0.0f, half_height, 0.0f) + radial};
            break;
        }
        case ShapeKind::ConvexHull: {
            int best = 0;
            float bestDot = -std::numeric_limits<float>::infinity();
            for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
                const float value = planes[i].head<3>().dot(d);
                if (value > bestDot) {
                    bestDot = value;
                    best = i;
                }
            }
            const HullFace& f = hull->faces[best];
            for (int i = 0; i < f.count; ++i) face.push_back(hull->points[hull->face_indices[f.first + i]]);
            break;
        }
        default:
            break;
    }
    return face;
}

}  // namespace domain::scene::collision::layer
