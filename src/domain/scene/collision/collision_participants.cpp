#include <fmt/format.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/collision/queries/body_pairs.h"
#include "domain/scene/collision/scene_values.h"
#include "domain/scene/frames/rb_to_point.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/scene.h"

namespace domain::scene::collision {

namespace bh = model::behaviour;

namespace {
// Every rigid body of topology with its main point, in the order of the topology's index by class.
std::vector<RigidBodyEntry> rigidBodyEntries(const model::Topology& topology,
                                             const model::Data_value_storage& statics) {
    const auto points = rb_to_point::getMapRbPoints(topology, statics);
    std::vector<RigidBodyEntry> entries;
    forEachBehaviour<bh::RigidBody>(topology, [&](const bh::RigidBody& body) {
        entries.push_back({body.objectId, rb_to_point::findMainPointOf(body.id, points, topology)});
    });
    return entries;
}

// The participants leave a rigid body without points out quietly; the log shows which one, once per body,
// since the rig behind it is broken. Gives bodies back.
std::vector<RigidBodyEntry> warnOfBodiesWithoutPoints(std::vector<RigidBodyEntry> bodies,
                                                      const CollisionShapeStorage& storage,
                                                      const model::Topology& topology,
                                                      common::IMessageHandler* eventLog) {
    if (eventLog == nullptr) return bodies;
    std::set<ObjectId> warned;
    const auto& objects = topology.objects().get<domain::index::byId>();
    for (const RigidBodyEntry& body : bodies) {
        if (body.main_point || !storage.shapes.count(body.owner) || !warned.insert(body.owner).second) continue;
        const auto object = objects.find(body.owner);
        const std::string name = object == objects.end() ? std::string() : object->name;
        eventLog->process(fmt::format("Rigid body of \"{}\" ({}) has no points: it takes part in body pair "
                                      "collisions only as a plain collider",
                                      name, body.owner),
                          common::IMessageHandler::Level::Warning, {}, true);
    }
    return bodies;
}
}  // namespace

CollisionParticipants::CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                                             const model::Topology& topology, const model::Data_value_storage& statics,
                                             common::IMessageHandler* eventLog)
    : CollisionParticipants(objects, storage,
                            warnOfBodiesWithoutPoints(rigidBodyEntries(topology, statics), storage, topology, eventLog),
                            {}) {
    fillConnectionConstraints(topology);
}

CollisionParticipants::CollisionParticipants(const std::set<ObjectId>& objects, const CollisionShapeStorage& storage,
                                             const Scene& scene)
    : CollisionParticipants(objects, storage, scene.getTopology(), scene.getStatics(), scene.getEventLogOrNull()) {}

void CollisionParticipants::fillConnectionConstraints(const model::Topology& topology) {
    connections.clear();
    forEachBehaviour<bh::ConnectionPointTwoBody>(topology, [&](const bh::ConnectionPointTwoBody& c) {
        connections.emplace_back(model::access::behaviour::get(c.rigid_body_first, topology).objectId,
                                 model::access::behaviour::get(c.rigid_body_second, topology).objectId);
    });
}

}  // namespace domain::scene::collision
