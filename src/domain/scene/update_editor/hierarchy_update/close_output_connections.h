#pragma once

#include <unordered_set>

#include "domain/scene/model/setting_value.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::hierarchy_update {

// Run before objects are deleted: for every connection leaving the group of one of the
// objects (from one of its output ports to a node outside), connects the leaf attributes
// that feed that port (walking back through group ports) to the leaf attributes the
// connection reaches (walking forward through group ports). Leaves inside the deleted
// groups lose their new connections with the groups, so what remains bridges the
// objects' pass-through ports. Fails like objectById for an object without a record.
void closeOutputConnections(scene::model::Topology& topology, const scene::model::SettingsBuffer& settingsBuffer,
                            const std::unordered_set<ObjectId>& objectIds);

}  // namespace domain::hierarchy_update
