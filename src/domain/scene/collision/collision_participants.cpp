#include "domain/scene/collision/queries/body_pairs.h"

#include "domain/scene/collision/scene_values.h"
#include "domain/scene/frames/rb_to_point.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::collision {

namespace bh = model::behaviour;

namespace {
// Every rigid body of topology with its main point, in the order of the topology's index by class.
std::vector<RigidBodyEntry> rigidBodyEntries(const model::Topology& topology, const model::Data_value_storage& statics) {
    const auto points = rb_to_point::getMapRbPoints(topology, statics);
    std::vector<RigidBodyEntry> entries;
    forEachBehaviour<bh::RigidBody>(topology, [&](const bh::RigidBody& body) {
        entries.push_back({body.objectId, rb_to_point::findMainPointOf(body.id, points, topology)});
    });
    return entries;
}
}  // namespace

CollisionParticipants::CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                                             const model::Topology& topology, const model::Data_value_storage& statics)
    : CollisionParticipants(objects, storage, rigidBodyEntries(topology, statics), {}) {
    fillConnectionConstraints(topology);
}

void CollisionParticipants::fillConnectionConstraints(const model::Topology& topology) {
    connections.clear();
    forEachBehaviour<bh::ConnectionPointTwoBody>(topology, [&](const bh::ConnectionPointTwoBody& c) {
        connections.emplace_back(model::access::behaviour::get(c.rigid_body_first, topology).objectId,
                                 model::access::behaviour::get(c.rigid_body_second, topology).objectId);
    });
}

}  // namespace domain::scene::collision
