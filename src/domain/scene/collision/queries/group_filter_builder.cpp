#include "domain/scene/collision/queries/group_filter_builder.h"

namespace domain::scene::collision {

GroupFilterBuilder::GroupFilterBuilder(std::shared_ptr<layer::GroupFilterTable>& table, SubGroupMap& subGroups)
    : table_(table), subGroups_(subGroups) {}

void GroupFilterBuilder::build(const IgnoredObjectsOf& ignored, const BodyMap& active, const BodyMap& passive,
                               const BodyMap& colliders) {
    fillAllBodies(active, passive, colliders);
    disableIgnoredCollisions(active, passive, colliders, ignored);
    disableAllCollisionsForPassiveBodies(passive, colliders);
}

void GroupFilterBuilder::buildAllExceptConnections(const IgnoredObjectsOf& ignored, const BodyMap& active,
                                                   const BodyMap& passive, const BodyMap& colliders) {
    build(ignored, active, passive, colliders);
}

void GroupFilterBuilder::build(const IgnoredObjectsOf& ignored, const BodyMap& active, const BodyMap& passive,
                               const BodyMap& colliders, const Connections& connections) {
    build(ignored, active, passive, colliders);
    disableConnectionCollisions(active, passive, colliders, connections);
}

void GroupFilterBuilder::fillAllBodies(const BodyMap& active, const BodyMap& passive, const BodyMap& colliders) {
    // Numbers of an earlier build would name sub-groups of a table that is about to be replaced.
    subGroups_.clear();
    std::uint32_t next = 0;
    for (const BodyMap* map : {&active, &passive, &colliders})
        for (const auto& [object, body] : *map) subGroups_[body] = next++;
    table_ = std::make_shared<layer::GroupFilterTable>(next + 1);
}

void GroupFilterBuilder::disableIgnoredCollisions(const BodyMap& active, const BodyMap& passive,
                                                  const BodyMap& colliders, const IgnoredObjectsOf& ignored) {
    if (!ignored) return;
    for (const BodyMap* map : {&active, &passive, &colliders})
        for (const auto& [object, body] : *map) {
            const std::vector<ObjectId> list = ignored(object);
            if (list.empty()) continue;
            const std::uint32_t a = subGroups_.at(body);
            for (const ObjectId& other : list)
                if (const auto b = getGroupId(other, active, passive, colliders)) table_->disableCollision(a, *b);
        }
}

void GroupFilterBuilder::disableAllCollisionsForPassiveBodies(const BodyMap& passive, const BodyMap& colliders) {
    for (auto it = passive.begin(); it != passive.end(); ++it) {
        const std::uint32_t a = subGroups_.at(it->second);
        for (auto later = std::next(it); later != passive.end(); ++later)
            table_->disableCollision(a, subGroups_.at(later->second));
        for (const auto& [object, body] : colliders) table_->disableCollision(a, subGroups_.at(body));
    }
}

void GroupFilterBuilder::disableConnectionCollisions(const BodyMap& active, const BodyMap& passive,
                                                     const BodyMap& colliders, const Connections& connections) {
    for (const auto& [x, y] : connections) {
        const auto a = getGroupId(x, active, passive, colliders);
        const auto b = getGroupId(y, active, passive, colliders);
        if (a && b) table_->disableCollision(*a, *b);
    }
}

void GroupFilterBuilder::enableConnectionCollisions(const ConstraintBodies& constraints) {
    for (const auto& [id, bodies] : constraints)
        table_->enableCollision(subGroups_.at(bodies.first), subGroups_.at(bodies.second));
}

void GroupFilterBuilder::disableConnectionCollisions(const ConstraintBodies& constraints) {
    for (const auto& [id, bodies] : constraints)
        table_->disableCollision(subGroups_.at(bodies.first), subGroups_.at(bodies.second));
}

std::optional<layer::BodyId> GroupFilterBuilder::findBodyIdforRb(const ObjectId& object, const BodyMap& active,
                                                                 const BodyMap& passive, const BodyMap& colliders) {
    for (const BodyMap* map : {&active, &passive, &colliders})
        if (const auto it = map->find(object); it != map->end()) return it->second;
    return std::nullopt;
}

std::optional<std::uint32_t> GroupFilterBuilder::getGroupId(const ObjectId& object, const BodyMap& active,
                                                            const BodyMap& passive, const BodyMap& colliders) const {
    const auto body = findBodyIdforRb(object, active, passive, colliders);
    if (!body) return std::nullopt;
    return subGroups_.at(*body);
}

}  // namespace domain::scene::collision
