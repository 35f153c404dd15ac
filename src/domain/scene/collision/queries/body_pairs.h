#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "domain/scene/collision/queries/contact_manifold.h"
#include "domain/scene/collision/queries/group_filter_builder.h"
#include "domain/scene/collision/queries/posed_shapes.h"
#include "domain/scene/collision/queries/shape_storage.h"
#include "domain/scene/model/data_value_storage.h"

namespace common {
class IMessageHandler;
}
namespace domain::scene {
class Scene;
}
namespace domain::scene::model {
class Topology;
}

namespace domain::scene::collision {

// A rigid body of the scene as the participants see it.
struct RigidBodyEntry {
    // The object that carries the rigid body.
    ObjectId owner;
    // The object of the rigid body's main point; empty when the rigid body has no points.
    std::optional<ObjectId> main_point;
};

// Which objects take part in a body pair query, and in which role; body ids are numbered in the order
// the bodies are entered, from 0.
struct CollisionParticipants {
    // Rigid-body objects being worked on.
    BodyMap active_bodies;
    // The other rigid-body objects.
    BodyMap passive_bodies;
    // Objects of the storage that are in neither map above.
    BodyMap collider_bodies;
    // The floor's body id: one more than the last number given.
    layer::BodyId floor_body = 0;
    // (first rigid body's object, second rigid body's object) of every two-body connection.
    Connections connections;

    // Rigid bodies (in order) whose main point is among objects, or all when objects is empty, are active;
    // the others passive; rigid bodies without a shape in storage or without points take no part. Every
    // other object of storage is a collider.
    CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                          const std::vector<RigidBodyEntry>& rigidBodies, Connections connections);
    // The same from the rigid bodies of topology, their main points and their two-body connections; rigid
    // bodies without points take no part as bodies. Each such body that has a shape in storage gets one Warning
    // naming it in eventLog (when given), so that a broken rig is not hidden. Throws common::ZvkException for
    // a point or connection that names a missing behaviour.
    CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                          const model::Topology& topology, const model::Data_value_storage& statics,
                          common::IMessageHandler* eventLog = nullptr);
    // The same over the scene's topology and static values, warning in the scene's event log.
    CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage, const Scene& scene);

    // Replaces connections by the (first, second) rigid-body owners of every two-body connection of topology,
    // active or not.
    void fillConnectionConstraints(const model::Topology& topology);

    // The floor, the plane y = 0 with upward normal, posed with the floor's body id.
    layer::PosedShape getFloorTransformedShape() const;
};

// Whether an object carries a rigid body.
using HasRigidBody = std::function<bool(const ObjectId&)>;

// Manifolds of every pair of posed shapes that the collision filter of the participants allows, then of
// every active body against the floor. posed must use the participants' body ids. Throws std::out_of_range
// for a body without a sub-group or an active body without a posed shape.
std::vector<CollisionManifold> getBodiesCollisionWithAll(const PosedShapes& posed,
                                                         const CollisionParticipants& participants,
                                                         const IgnoredObjectsOf& ignored,
                                                         const HasRigidBody& hasRigidBody, float scale);

// Manifolds of the pairs of posed shapes of which exactly one carries a rigid body.
std::vector<CollisionManifold> getBodiesCollisionWithOthers(const PosedShapes& posed, const HasRigidBody& hasRigidBody,
                                                            float scale);

}  // namespace domain::scene::collision
