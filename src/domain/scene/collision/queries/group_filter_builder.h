#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "domain/scene/collision/layer/collide_types.h"
#include "domain/scene/collision/layer/group_filter_table.h"
#include "domain/scene/collision/queries/collision_ids.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::collision {

// Bodies of the objects of one role.
using BodyMap = std::unordered_map<ObjectId, layer::BodyId>;
// Sub-group number of each body.
using SubGroupMap = std::unordered_map<layer::BodyId, std::uint32_t>;
// The objects an object's collision material tells to ignore; empty when it has no material.
using IgnoredObjectsOf = std::function<std::vector<ObjectId>(const ObjectId&)>;
// Pairs of objects joined by a connection.
using Connections = std::vector<std::pair<ObjectId, ObjectId>>;
// The two bodies of each two-body constraint, by the constraint's behaviour id.
using ConstraintBodies = std::unordered_map<BehaviourId, std::pair<layer::BodyId, layer::BodyId>>;

// Writes which bodies may collide into a group filter table: every body gets a sub-group of its own.
// Active bodies collide with everything; passive bodies only with active ones; ignore lists of collision
// materials and connections disable their pairs.
class GroupFilterBuilder {
public:
    // Keeps references to the caller's table (replaced by every build) and sub-group map (filled).
    GroupFilterBuilder(std::shared_ptr<layer::GroupFilterTable>& table, SubGroupMap& subGroups);

    // fillAllBodies, disableIgnoredCollisions, disableAllCollisionsForPassiveBodies.
    void build(const IgnoredObjectsOf& ignored, const BodyMap& active, const BodyMap& passive,
               const BodyMap& colliders);
    // The same as the four-argument build.
    void buildAllExceptConnections(const IgnoredObjectsOf& ignored, const BodyMap& active, const BodyMap& passive,
                                   const BodyMap& colliders);
    // The four-argument build, then disableConnectionCollisions of connections.
    void build(const IgnoredObjectsOf& ignored, const BodyMap& active, const BodyMap& passive, const BodyMap& colliders,
               const Connections& connections);

    // The two builds above with the ignore lists of the objects' CollisionMaterial behaviours.
    void build(const model::Topology& topology, const BodyMap& active, const BodyMap& passive,
               const BodyMap& colliders);
    void build(const model::Topology& topology, const BodyMap& active, const BodyMap& passive, const BodyMap& colliders,
               const Connections& connections);

    // Numbers the bodies from 0 (active, passive, then colliders; a body met twice keeps the later number)
    // and makes a table of one sub-group more than there are entries, with every pair enabled.
    void fillAllBodies(const BodyMap& active, const BodyMap& passive, const BodyMap& colliders);
    // Disables the pairs named by the ignore lists; ignored objects without a body are passed over.
    void disableIgnoredCollisions(const BodyMap& active, const BodyMap& passive, const BodyMap& colliders,
                                  const IgnoredObjectsOf& ignored);
    // Disables passive with later passive bodies and passive with collider bodies.
    void disableAllCollisionsForPassiveBodies(const BodyMap& passive, const BodyMap& colliders);
    // Disables the pair of each connection whose two objects have bodies.
    void disableConnectionCollisions(const BodyMap& active, const BodyMap& passive, const BodyMap& colliders,
                                     const Connections& connections);
    // Enables the pair of the two bodies of each constraint. Throws std::out_of_range for a body without a
    // sub-group.
    void enableConnectionCollisions(const ConstraintBodies& constraints);
    // Disables the pair of the two bodies of each constraint; as enableConnectionCollisions otherwise.
    void disableConnectionCollisions(const ConstraintBodies& constraints);

    // The body of object from the first map that holds it (active, passive, colliders).
    static std::optional<layer::BodyId> findBodyIdforRb(const ObjectId& object, const BodyMap& active,
                                                        const BodyMap& passive, const BodyMap& colliders);
    // The sub-group of object's body; none when no map holds it.
    std::optional<std::uint32_t> getGroupId(const ObjectId& object, const BodyMap& active, const BodyMap& passive,
                                            const BodyMap& colliders) const;

private:
    std::shared_ptr<layer::GroupFilterTable>& table_;
    SubGroupMap& subGroups_;
};

}  // namespace domain::scene::collision
