#pragma once

#include <string>

#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace cereal {
class JSONOutputArchive;
class JSONInputArchive;
}  // namespace cereal

namespace domain::hierarchy_update {

class HierarchyUpdate;

// Writes the rig graph's seven record lists (in insertion order) and its root group id into
// the JSON object the archive is writing. Node ids of interface, external-property and
// constant nodes listed in a group cannot be read back: they are skipped with a warning.
// Throws std::runtime_error for an external property without a name.
void save(cereal::JSONOutputArchive& archive, const HierarchyUpdate& update);

// Adds the records of the JSON object at which the archive stands to update (which the
// caller has emptied); repeated keys are dropped. Port trees and setting parameters come
// from the node registries; stored array sizes that do not fit are left out with a warning.
// Throws (std::runtime_error, cereal::Exception, common::invalid_uuid) for an unknown type
// name, an unreadable id, a value of the wrong JSON kind, a count over the limits or groups
// that nest in a cycle; the records read before stay.
void load(cereal::JSONInputArchive& archive, HierarchyUpdate& update);

// The graph as the member "update" of the scene object the archive is writing.
void saveUpdateMember(cereal::JSONOutputArchive& archive, const HierarchyUpdate& update);
// Replaces update by the member "update" of the scene object at which the archive stands, or
// by an empty graph with a null root group when the member is absent. All or nothing: on an
// error of load, or a member that is not an object, update is left as it was. Subscribers of
// update's containers see only the loaded records, reported inserted.
void loadUpdateMember(cereal::JSONInputArchive& archive, HierarchyUpdate& update);

// Writes one attribute id or node id into the current JSON object.
void saveId(cereal::JSONOutputArchive& archive, const AttributeId& id);
void saveId(cereal::JSONOutputArchive& archive, const NodeId& id);
// Reads one attribute id or node id from the current JSON object.
AttributeId loadAttributeId(cereal::JSONInputArchive& archive);
NodeId loadNodeId(cereal::JSONInputArchive& archive);

// Whether a group may list node: interface, external-property and constant nodes belong to
// their group implicitly.
bool isListableNode(const NodeId& node);

}  // namespace domain::hierarchy_update
