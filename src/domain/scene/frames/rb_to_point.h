#pragma once

#include <optional>
#include <set>
#include <unordered_map>

#include "common/generic_id.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
struct ModelObject;
class Behaviour;
}  // namespace domain::scene::model

// The points of rigid bodies (the two-body connection points and attraction points attached to them) and
// one main point per rigid body, so that point objects can stand for the rigid bodies behind them.
namespace domain::scene::rb_to_point {

using ObjectId = common::GenericId<model::ModelObject>;
using BehaviourId = common::GenericId<model::Behaviour>;
// Point objects in the unsigned bytewise order of their ids.
using PointSet = std::set<ObjectId>;

// The highest ancestor reached from the smallest point by climbing through parents that are Point objects
// of points. Throws common::ZvkException "No points provided to find main point in rb_to_point tool" for an
// empty set.
ObjectId findMainPoint(const PointSet& points, const model::Topology& topology);

// The point objects of every rigid body that has at least one; two-body connection points whose static
// topological_connection value is false are nobody's points.
std::unordered_map<BehaviourId, PointSet> getMapRbPoints(const model::Topology& topology,
                                                         const model::Data_value_storage& statics);

// The main point of every rigid body that has points.
std::unordered_map<BehaviourId, ObjectId> getMapRbToMainPoint(const model::Topology& topology,
                                                              const model::Data_value_storage& statics);

// The main point of rigidBody from a points map; none when the rigid body has no points.
std::optional<ObjectId> findMainPointOf(const BehaviourId& rigidBody,
                                        const std::unordered_map<BehaviourId, PointSet>& points,
                                        const model::Topology& topology);

}  // namespace domain::scene::rb_to_point
