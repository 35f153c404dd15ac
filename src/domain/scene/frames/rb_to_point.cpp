#include "domain/scene/frames/rb_to_point.h"

#include "common/zvk_exception.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/attraction_point.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::rb_to_point {

namespace bh = model::behaviour;
namespace access = model::access;

ObjectId findMainPoint(const PointSet& points, const model::Topology& topology) {
    if (points.empty()) throw common::ZvkException("No points provided to find main point in rb_to_point tool");
    ObjectId candidate = *points.begin();
    ObjectId result;
    while (points.count(candidate) > 0) {
        result = candidate;
        const ObjectId parent = access::behaviour::get<bh::Basic>(candidate, topology).parent;
        if (parent.isNull() || access::findBehaviour<bh::Point>(parent, topology) == nullptr) break;
        candidate = parent;
    }
    return result;
}

std::unordered_map<BehaviourId, PointSet> getMapRbPoints(const model::Topology& topology,
                                                         const model::Data_value_storage& statics) {
    std::unordered_map<BehaviourId, PointSet> points;
    access::forEachBehaviour<bh::ConnectionPointTwoBody>(topology, [&](const bh::ConnectionPointTwoBody& c) {
        if (!c.topological_connection.isNull()) {
            const auto rank = access::type_rank::get(c.topological_connection.untyped(), topology);
            if (!std::get<model::data_value_index<bool>()>(statics).at(rank)) return;
        }
        points[access::behaviour::get(c.rigid_body_first, topology).id].insert(c.objectId);
        points[access::behaviour::get(c.rigid_body_second, topology).id].insert(c.objectId);
    });
    access::forEachBehaviour<bh::AttractionPoint>(topology, [&](const bh::AttractionPoint& a) {
        points[access::behaviour::get(a.rigid_body, topology).id].insert(a.objectId);
    });
    return points;
}

std::unordered_map<BehaviourId, ObjectId> getMapRbToMainPoint(const model::Topology& topology,
                                                              const model::Data_value_storage& statics) {
    std::unordered_map<BehaviourId, ObjectId> result;
    for (const auto& [rigidBody, points] : getMapRbPoints(topology, statics)) {
        result.emplace(rigidBody, findMainPoint(points, topology));
    }
    return result;
}

std::optional<ObjectId> findMainPointOf(const BehaviourId& rigidBody,
                                        const std::unordered_map<BehaviourId, PointSet>& points,
                                        const model::Topology& topology) {
    const auto found = points.find(rigidBody);
    if (found == points.end() || found->second.empty()) return std::nullopt;
    return findMainPoint(found->second, topology);
}

}  // namespace domain::scene::rb_to_point
