#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "common/direction.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::hierarchy_update {

class HierarchyUpdate;
struct RegularFunction;
struct SettingFunction;

// The port attributes of one side of a regular function (In: inputs; any other direction:
// outputs), one per leaf of the port tree, named by its path ("a.b", "q[2]"), depth first.
std::vector<AttributeId> getAttributesRegularFunction(const RegularFunction& function, common::Direction direction);
// The parameter attributes of one side of a setting function: (k, 0) for a single value at
// position k, (k, 0) ... (k, n - 1) for an array of n elements, none for an empty array.
std::vector<AttributeId> getAttributesSettingFunction(const SettingFunction& function, common::Direction direction);

// Run before objects are removed: every consumer outside the objects fed by an output of an
// object's root group is also fed from a constant offered by the constant node of the group
// holding the object node (the graph's root group for an object node in no group): the
// default constant of the produced value's kind, or the constant the output passed on. An
// output whose first downstream leaf is a data node is left. Every output is resolved before
// anything is added, so a failure adds nothing. Throws for an object without a record, an
// output driven by a group port or an external property, a missing scene constant or a
// Vector4f producer.
void closeOutputConnections(scene::model::Topology& topology, const scene::model::SettingsBuffer& settingValues,
                            const std::unordered_set<ObjectId>& objects);

namespace detail {
// The attributes that really consume (Out) or produce (In) the value of attribute, looking
// through any number of group ports, in depth-first order; with stopAtFirst at most one. A
// cycle of group ports is walked once. Unknown walks nowhere.
std::vector<AttributeId> connectedLeaves(const HierarchyUpdate& graph, const AttributeId& attribute,
                                         common::Direction direction, bool stopAtFirst);
// The constant that stands in for producer inside group.
AttributeId makeConstantAttribute(const AttributeId& producer, const GroupId& group,
                                  const scene::model::Topology& topology,
                                  const scene::model::SettingsBuffer& settingValues);
}  // namespace detail

}  // namespace domain::hierarchy_update
