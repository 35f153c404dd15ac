#include "domain/scene/collision/layer/narrow_phase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace domain::scene::collision::layer::detail {
namespace {

struct Contact {
    Eigen::Vector3f on_1;
    Eigen::Vector3f on_2;
    // Unit direction in which shape 2 leaves.
    Eigen::Vector3f axis;
    float depth;
};

Eigen::Vector3f worldSupport(const Leaf& leaf, const Eigen::Vector3f& direction) {
    return leaf.placement.apply(leaf.shape->support(leaf.placement.rotation.conjugate() * direction));
}

// A convex shape for the narrow phase: its core without radius, the whole rounded shape, and the
// directions of its faces and edges (world space) for checking penetration axes.
struct ConvexPair {
    const btConvexShape* core;
    const btConvexShape* rounded;
    btTransform transform;
    float radius;
    std::vector<Eigen::Vector3f> face_normals;
    std::vector<Eigen::Vector3f> edges;
};

using SupportFunction = std::function<Eigen::Vector3f(const Eigen::Vector3f&)>;

// Overlap of the two shapes along axis (the direction in which shape 2 leaves).
float overlapAlong(const Eigen::Vector3f& axis, const SupportFunction& support1, const SupportFunction& support2) {
    return (support1(axis) - support2(-axis)).dot(axis);
}

// The expanding polytope can stop on a wrong face when faces line up exactly; the separating-axis test
// over face normals and edge pairs gives the true depth of polytopes, so the smaller answer is kept.
Contact checkedPenetration(std::optional<Contact> found, const ConvexPair& s1, const ConvexPair& s2,
                           const Eigen::Vector3f& centreLine, const SupportFunction& support1,
                           const SupportFunction& support2) {
    // An answer whose depth is not the overlap along its own axis came from a failed expansion.
    if (found && std::abs(overlapAlong(found->axis, support1, support2) - found->depth) >
                     1e-4f * std::max(1.0f, std::abs(found->depth)))
        found.reset();
    // A checked answer between polytopes of many faces is kept: testing all their axes costs far more.
    if (found && s1.face_normals.size() + s2.face_normals.size() > 64) return *found;
    std::vector<Eigen::Vector3f> axes;
    if (centreLine.squaredNorm() > 1e-12f) axes.push_back(centreLine.normalized());
    for (const auto& n : s1.face_normals) axes.push_back(n);
    for (const auto& n : s2.face_normals) axes.push_back(-n);
    for (const auto& a : s1.edges)
        for (const auto& b : s2.edges) {
            const Eigen::Vector3f cross = a.cross(b);
            if (cross.squaredNorm() > 1e-10f) {
                axes.push_back(cross.normalized());
                axes.push_back(-cross.normalized());
            }
        }
    float bestDepth = std::numeric_limits<float>::infinity();
    Eigen::Vector3f bestAxis = Eigen::Vector3f::UnitY();
    for (const auto& axis : axes) {
        const float depth = overlapAlong(axis, support1, support2);
        if (depth < bestDepth) {
            bestDepth = depth;
            bestAxis = axis;
        }
    }
    const float tolerance = 1e-5f * std::max(1.0f, std::abs(bestDepth));
    if (found && found->depth <= bestDepth + tolerance) return *found;
    if (axes.empty()) return found ? *found : Contact{support1(bestAxis), support2(-bestAxis), bestAxis, 0.0f};
    const Eigen::Vector3f on1 = support1(bestAxis);
    return Contact{on1, on1 - bestDepth * bestAxis, bestAxis, bestDepth};
}

// Separated cores give exact distances with the radii added afterwards, which is exact for shapes
// that are cores grown by a ball; overlapping cores take the cores' depth plus both radii.
std::optional<Contact> convexContact(const ConvexPair& s1, const ConvexPair& s2, float maxSeparation,
                                     const SupportFunction& support1, const SupportFunction& support2) {
    btGjkEpaSolver2::sResults results;
    const btVector3 guess = s2.transform.getOrigin() - s1.transform.getOrigin();
    const btVector3 startGuess = guess.length2() > 0 ? guess : btVector3(0, 1, 0);
    const float touching = 1e-6f;
    std::optional<Contact> found;
    if (btGjkEpaSolver2::Distance(s1.core, s1.transform, s2.core, s2.transform, startGuess, results)) {
        const Eigen::Vector3f w1 = fromBt(results.witnesses[0]);
        const Eigen::Vector3f w2 = fromBt(results.witnesses[1]);
        const float distance = (w2 - w1).norm();
        const float separation = distance - s1.radius - s2.radius;
        if (separation > maxSeparation) return std::nullopt;
        if (distance > touching) {
            const Eigen::Vector3f axis = (w2 - w1) / distance;
            return Contact{w1 + s1.radius * axis, w2 - s2.radius * axis, axis, -separation};
        }
    } else if (btGjkEpaSolver2::Penetration(s1.core, s1.transform, s2.core, s2.transform, startGuess, results, false)) {
        const Eigen::Vector3f w1 = fromBt(results.witnesses[0]);
        const Eigen::Vector3f w2 = fromBt(results.witnesses[1]);
        const float coreDepth = (w1 - w2).norm();
        if (coreDepth > touching) {
            const Eigen::Vector3f axis = (w1 - w2) / coreDepth;
            found = Contact{w1 + s1.radius * axis, w2 - s2.radius * axis, axis, coreDepth + s1.radius + s2.radius};
        }
    }
    if (!found &&
        btGjkEpaSolver2::Penetration(s1.rounded, s1.transform, s2.rounded, s2.transform, startGuess, results, true)) {
        const Eigen::Vector3f w1 = fromBt(results.witnesses[0]);
        const Eigen::Vector3f w2 = fromBt(results.witnesses[1]);
        const float depth = (w1 - w2).norm();
        if (depth > touching) found = Contact{w1, w2, (w1 - w2) / depth, depth};
    }
    const Contact contact = checkedPenetration(found, s1, s2, fromBt(guess), support1, support2);
    if (-contact.depth > maxSeparation) return std::nullopt;
    return contact;
}

ConvexPair convexOf(const Leaf& leaf) {
    ConvexPair pair{
        leaf.shape->core.get(), leaf.shape->rounded.get(), leaf.placement.toBullet(), leaf.shape->radius, {}, {}};
    for (const auto& plane : leaf.shape->planes) pair.face_normals.push_back(leaf.placement.rotation * plane.head<3>());
    if (leaf.shape->kind == ShapeKind::Box)
        for (int axis = 0; axis < 3; ++axis)
            pair.edges.push_back(leaf.placement.rotation * Eigen::Vector3f::Unit(axis));
    if (leaf.shape->kind == ShapeKind::Capsule)
        pair.edges.push_back(leaf.placement.rotation * Eigen::Vector3f::UnitY());
    return pair;
}

std::vector<Eigen::Vector3f> worldFace(const Leaf& leaf, const Eigen::Vector3f& direction) {
    std::vector<Eigen::Vector3f> face = leaf.shape->supportingFace(leaf.placement.rotation.conjugate() * direction);
    for (auto& p : face) p = leaf.placement.apply(p);
    return face;
}

CollideResult makeResult(const Contact& c, const Leaf& a, const Leaf& b, BodyId body2) {
    CollideResult r;
    r.contact_on_1 = c.on_1;
    r.contact_on_2 = c.on_2;
    r.penetration_axis = c.axis;
    r.depth = c.depth;
    r.sub_shape_1 = a.id;
    r.sub_shape_2 = b.id;
    r.body_2 = body2;
    return r;
}

void swapSides(CollideResult& r) {
    std::swap(r.contact_on_1, r.contact_on_2);
    std::swap(r.sub_shape_1, r.sub_shape_2);
    std::swap(r.face_1, r.face_2);
    r.penetration_axis = -r.penetration_axis;
}

// The core of a box, capsule or sphere seen from a point: the nearest core point, the unit direction
// from it towards the point (outward) and the point's signed distance to the core (negative inside a box core).
struct CoreView {
    Eigen::Vector3f nearest;
    Eigen::Vector3f outward;
    float distance;
};

bool hasClosedForm(const Shape::Impl& shape) {
    return shape.kind == ShapeKind::Box || shape.kind == ShapeKind::Capsule || shape.kind == ShapeKind::Sphere;
}

// point is in the shape's frame.
CoreView viewCore(const Shape::Impl& shape, const Eigen::Vector3f& point) {
    if (shape.kind == ShapeKind::Box) {
        const Eigen::Vector3f core = shape.half_extent - Eigen::Vector3f::Constant(shape.radius);
        const Eigen::Vector3f nearest = point.cwiseMax(-core).cwiseMin(core);
        const Eigen::Vector3f out = point - nearest;
        const float distance = out.norm();
        if (distance > 0.0f) return {nearest, out / distance, distance};
        // Inside the core (or on it) the nearest face decides; a tie takes the first axis.
        int axis = 0;
        (point.cwiseAbs() - core).maxCoeff(&axis);
        const float sign = point[axis] < 0.0f ? -1.0f : 1.0f;
        CoreView view{point, sign * Eigen::Vector3f::Unit(axis), std::abs(point[axis]) - core[axis]};
        view.nearest[axis] = sign * core[axis];
        return view;
    }
    // A capsule's core is its axis segment, a sphere's the segment of half height 0.
    const float h = shape.kind == ShapeKind::Capsule ? shape.half_height : 0.0f;
    const Eigen::Vector3f nearest(0.0f, std::clamp(point.y(), -h, h), 0.0f);
    const Eigen::Vector3f out = point - nearest;
    const float distance = out.norm();
    // On the segment every way out is as short; take local X.
    return {nearest, distance > 0.0f ? Eigen::Vector3f(out / distance) : Eigen::Vector3f::UnitX(), distance};
}

// The contact of a sphere (shape 1) with a box, capsule or sphere (shape 2) from the distance of its centre
// to the other's core, exact where the iterative solvers lose about 1e-3 on small rounded shapes.
std::optional<Contact> sphereContact(const Leaf& sphere, const Leaf& other, float maxSeparation) {
    const Eigen::Vector3f centre = sphere.placement.position;
    const CoreView view = viewCore(*other.shape, other.placement.applyInverse(centre));
    const float depth = sphere.shape->radius + other.shape->radius - view.distance;
    if (-depth > maxSeparation) return std::nullopt;
    const Eigen::Vector3f outward = other.placement.rotation * view.outward;
    const Eigen::Vector3f onOther = other.placement.apply(view.nearest + other.shape->radius * view.outward);
    return Contact{centre - sphere.shape->radius * outward, onOther, -outward, depth};
}

void collideConvexConvex(const Leaf& a, const Leaf& b, const CollideSettings& settings, BodyId body2,
                         CollideCollector& collector) {
    const bool sphereFirst = a.shape->kind == ShapeKind::Sphere && hasClosedForm(*b.shape);
    if (sphereFirst || (b.shape->kind == ShapeKind::Sphere && hasClosedForm(*a.shape))) {
        const Leaf& sphere = sphereFirst ? a : b;
        const Leaf& other = sphereFirst ? b : a;
        const auto contact = sphereContact(sphere, other, settings.max_separation);
        if (!contact) return;
        CollideResult r = makeResult(*contact, sphere, other, body2);
        if (settings.collect_faces) r.face_2 = worldFace(other, -contact->axis);
        if (!sphereFirst) swapSides(r);
        collector.addHit(r);
        return;
    }
    const auto contact = convexContact(
        convexOf(a), convexOf(b), settings.max_separation, [&](const Eigen::Vector3f& d) { return worldSupport(a, d); },
        [&](const Eigen::Vector3f& d) { return worldSupport(b, d); });
    if (!contact) return;
    CollideResult r = makeResult(*contact, a, b, body2);
    if (settings.collect_faces) {
        r.face_1 = worldFace(a, contact->axis);
        r.face_2 = worldFace(b, -contact->axis);
    }
    collector.addHit(r);
}

class TriangleGatherer : public btTriangleCallback {
public:
    std::vector<int> triangles;
    void processTriangle(btVector3*, int, int triangleIndex) override { triangles.push_back(triangleIndex); }
};

// Where on triangle (a, b, c) point lies: the bit of each edge it is on (bit i: edge i to i + 1).
std::uint8_t edgesAtPoint(const std::array<Eigen::Vector3f, 3>& t, const Eigen::Vector3f& point) {
    const float size = std::max({(t[1] - t[0]).norm(), (t[2] - t[1]).norm(), (t[0] - t[2]).norm()});
    const float tolerance = 1e-4f * std::max(size, 1e-3f);
    std::uint8_t edges = 0;
    for (int e = 0; e < 3; ++e) {
        const Eigen::Vector3f& p = t[e];
        const Eigen::Vector3f& q = t[(e + 1) % 3];
        const Eigen::Vector3f pq = q - p;
        const float s = std::clamp((point - p).dot(pq) / pq.squaredNorm(), 0.0f, 1.0f);
        if ((p + s * pq - point).norm() <= tolerance) edges |= static_cast<std::uint8_t>(1u << e);
    }
    return edges;
}

void collideConvexMesh(const Leaf& convex, const Leaf& mesh, const CollideSettings& settings, BodyId body2,
                       bool swapped, CollideCollector& collector) {
    const Shape::Impl& m = *mesh.shape;
    // Triangles near the convex shape, found in the mesh's frame.
    const Bounds convexWorld = transformBounds(convex.shape->bounds, convex.placement);
    const Placement inverse{mesh.placement.rotation.conjugate(),
                            mesh.placement.rotation.conjugate() * -mesh.placement.position};
    const Bounds local = transformBounds(convexWorld, inverse);
    const float margin = std::max(settings.max_separation, 0.0f) + 1e-4f;
    TriangleGatherer gatherer;
    m.bvh->processAllTriangles(&gatherer, toBt(local.min - Eigen::Vector3f::Constant(margin)),
                               toBt(local.max + Eigen::Vector3f::Constant(margin)));
    std::sort(gatherer.triangles.begin(), gatherer.triangles.end());
    const ConvexPair first = convexOf(convex);
    btTransform identity;
    identity.setIdentity();
    for (int index : gatherer.triangles) {
        std::array<Eigen::Vector3f, 3> corners = m.triangleCorners(index);
        for (auto& c : corners) c = mesh.placement.apply(c);
        const Eigen::Vector3f normal = mesh.placement.rotation * m.normals[index];
        btTriangleShape triangle(toBt(corners[0]), toBt(corners[1]), toBt(corners[2]));
        triangle.setMargin(0.0f);
        const ConvexPair triangleShape{
            &triangle, &triangle,         identity,
            0.0f,      {normal, -normal}, {corners[1] - corners[0], corners[2] - corners[1], corners[0] - corners[2]}};
        auto contact = convexContact(
            first, triangleShape, settings.max_separation,
            [&](const Eigen::Vector3f& d) { return worldSupport(convex, d); },
            [&](const Eigen::Vector3f& d) {
                int best = 0;
                for (int i = 1; i < 3; ++i)
                    if (corners[i].dot(d) > corners[best].dot(d)) best = i;
                return corners[best];
            });
        if (!contact) continue;
        // The convex shape is in front when the triangle leaves against its normal.
        const bool front = contact->axis.dot(normal) <= 0.0f;
        if (!front && !settings.back_faces) continue;
        if (settings.active_edges_only) {
            const Eigen::Vector3f faceAxis = front ? Eigen::Vector3f(-normal) : normal;
            if (contact->axis.dot(faceAxis) < active_edge_cos) {
                const std::uint8_t edges = edgesAtPoint(corners, contact->on_2);
                // An inactive edge or a corner between inactive edges acts like the inside of the face.
                if (edges != 0 && (edges & m.active_edges[index]) == 0) contact->axis = faceAxis;
            }
        }
        Leaf triangleLeaf = mesh;
        triangleLeaf.id.triangle = index;
        CollideResult r = makeResult(*contact, convex, triangleLeaf, body2);
        if (settings.collect_faces) {
            r.face_1 = worldFace(convex, contact->axis);
            if (front)
                r.face_2 = {corners[0], corners[1], corners[2]};
            else
                r.face_2 = {corners[2], corners[1], corners[0]};
        }
        if (swapped) swapSides(r);
        collector.addHit(r);
    }
}

void collideConvexPlane(const Leaf& convex, const Leaf& plane, const CollideSettings& settings, BodyId body2,
                        bool swapped, CollideCollector& collector) {
    const Eigen::Vector3f normal = plane.placement.rotation * plane.shape->plane.head<3>();
    const float constant = plane.shape->plane.w() - normal.dot(plane.placement.position);
    const Eigen::Vector3f deepest = worldSupport(convex, -normal);
    const float separation = normal.dot(deepest) + constant;
    if (separation > settings.max_separation) return;
    const Contact contact{deepest, deepest - separation * normal, -normal, -separation};
    CollideResult r = makeResult(contact, convex, plane, body2);
    if (settings.collect_faces) {
        r.face_1 = worldFace(convex, -normal);
        const Eigen::Vector3f u = normal.unitOrthogonal();
        const Eigen::Vector3f v = normal.cross(u);
        const float h = plane.shape->plane_half_extent;
        const Eigen::Vector3f& c = contact.on_2;
        r.face_2 = {c - h * u - h * v, c + h * u - h * v, c + h * u + h * v, c - h * u + h * v};
    }
    if (swapped) swapSides(r);
    collector.addHit(r);
}

}  // namespace

void collideLeaves(const Leaf& a, const Leaf& b, const CollideSettings& settings, BodyId body2,
                   CollideCollector& collector) {
    const bool convexA = a.shape->isConvex();
    const bool convexB = b.shape->isConvex();
    if (convexA && convexB)
        collideConvexConvex(a, b, settings, body2, collector);
    else if (convexA && b.shape->kind == ShapeKind::TriangleMesh)
        collideConvexMesh(a, b, settings, body2, false, collector);
    else if (convexB && a.shape->kind == ShapeKind::TriangleMesh)
        collideConvexMesh(b, a, settings, body2, true, collector);
    else if (convexA && b.shape->kind == ShapeKind::Plane)
        collideConvexPlane(a, b, settings, body2, false, collector);
    else if (convexB && a.shape->kind == ShapeKind::Plane)
        collideConvexPlane(b, a, settings, body2, true, collector);
    // Meshes against meshes or planes, and planes against planes, give no contacts.
}

}  // namespace domain::scene::collision::layer::detail
