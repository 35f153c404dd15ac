#pragma once

#include <unordered_map>
#include <vector>

#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
class Topology;
struct Update_descriptions;
}  // namespace domain::scene::model

namespace domain::scene::interpolation {

// The hyper edges split into the regular graph (animated data) and the temporary graph
// (display-only data), each in walk order, with each id's position.
struct Update_graph_partition {
    std::vector<hierarchy_update::HyperedgeId> regular_ids;
    std::vector<hierarchy_update::HyperedgeId> temporary_ids;
    std::unordered_map<hierarchy_update::HyperedgeId, int> regular_index;
    std::unordered_map<hierarchy_update::HyperedgeId, int> temporary_index;
};

// An edge is temporary when any data of its ports is Temporary; "id not found: {}" for an
// absent data.
Update_graph_partition partition_update_graph(const model::Topology& topology,
                                              const model::Update_descriptions& descriptions);

}  // namespace domain::scene::interpolation
