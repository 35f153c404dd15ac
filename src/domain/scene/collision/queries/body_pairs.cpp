#include "domain/scene/collision/queries/body_pairs.h"

namespace domain::scene::collision {
namespace {

layer::CollideSettings pairSettings() {
    layer::CollideSettings settings;
    settings.active_edges_only = true;
    settings.collect_faces = false;
    settings.collision_tolerance = 1e-4f;
    settings.penetration_tolerance = 1e-4f;
    settings.max_separation = 0.0f;
    settings.back_faces = false;
    return settings;
}

// Calls visit(idA, a, idB, b) for every pair of posed shapes, A before B in the map's order.
template <typename Visit>
void forEachPair(const PosedShapes& posed, Visit&& visit) {
    std::vector<const PosedShapes::value_type*> entries;
    for (const auto& entry : posed) entries.push_back(&entry);
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            visit(entries[i]->first, entries[i]->second, entries[j]->first, entries[j]->second);
}

}  // namespace

CollisionParticipants::CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                                             const std::vector<RigidBodyEntry>& rigidBodies, Connections links)
    : connections(std::move(links)) {
    layer::BodyId next = 0;
    for (const RigidBodyEntry& body : rigidBodies) {
        // A rigid body without points has no main point to be selected by and takes no part.
        if (!body.main_point || !storage.shapes.count(body.owner)) continue;
        if (objects.empty() || objects.count(*body.main_point))
            active_bodies.emplace(body.owner, next++);
        else
            passive_bodies.emplace(body.owner, next++);
    }
    for (const auto& [object, shape] : storage.shapes)
        if (!active_bodies.count(object) && !passive_bodies.count(object)) collider_bodies.emplace(object, next++);
    floor_body = next;
}

layer::PosedShape CollisionParticipants::getFloorTransformedShape() const {
    return layer::PosedShape::fromOrigin(layer::Shape::makePlane(Eigen::Vector3f::UnitY(), 0.0f, 100000.0f),
                                         Eigen::Vector3f::Zero(), Eigen::Quaternionf::Identity(), floor_body);
}

std::vector<CollisionManifold> getBodiesCollisionWithAll(const PosedShapes& posed,
                                                         const CollisionParticipants& participants,
                                                         const IgnoredObjectsOf& ignored,
                                                         const HasRigidBody& hasRigidBody, float scale) {
    const ManifoldSettings manifoldSettings;
    const layer::CollideSettings settings = pairSettings();
    std::shared_ptr<layer::GroupFilterTable> table;
    SubGroupMap subGroups;
    GroupFilterBuilder(table, subGroups)
        .build(ignored, participants.active_bodies, participants.passive_bodies, participants.collider_bodies,
               participants.connections);
    std::vector<CollisionManifold> manifolds;
    forEachPair(posed, [&](const ObjectId& idA, const layer::PosedShape& a, const ObjectId& idB,
                           const layer::PosedShape& b) {
        const std::uint32_t groupA = subGroups.at(a.body);
        const std::uint32_t groupB = subGroups.at(b.body);
        if (groupA == groupB || !table->isCollisionEnabled(groupA, groupB)) return;
        collide2ShapesAndFillManifolds(manifolds, a, b, idA, idB, hasRigidBody(idB), settings, manifoldSettings, scale);
    });
    const layer::PosedShape floor = participants.getFloorTransformedShape();
    for (const auto& [object, body] : participants.active_bodies)
        collide2ShapesAndFillManifolds(manifolds, posed.at(object), floor, object, ObjectId(), false, settings,
                                       manifoldSettings, scale);
    return manifolds;
}

std::vector<CollisionManifold> getBodiesCollisionWithOthers(const PosedShapes& posed, const HasRigidBody& hasRigidBody,
                                                            float scale) {
    const ManifoldSettings manifoldSettings;
    const layer::CollideSettings settings = pairSettings();
    std::vector<CollisionManifold> manifolds;
    forEachPair(
        posed, [&](const ObjectId& idA, const layer::PosedShape& a, const ObjectId& idB, const layer::PosedShape& b) {
            const bool rigidB = hasRigidBody(idB);
            if (hasRigidBody(idA) == rigidB) return;
            collide2ShapesAndFillManifolds(manifolds, a, b, idA, idB, rigidB, settings, manifoldSettings, scale);
        });
    return manifolds;
}

}  // namespace domain::scene::collision
