#pragma once

#include <vector>

#include "domain/scene/model/update_description.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::interpolation {

// The functions of an update split by the graph they evaluate in, each list in
// evaluation order.
struct Update_partition {
    std::vector<hierarchy_update::HyperedgeId> regular;
    std::vector<hierarchy_update::HyperedgeId> temporary;
};

// Splits the functions of description. Until the update compiler exists every function
// is regular and keeps the rig graph's order.
Update_partition partition_update_graph(const model::Topology& topology, const model::Update_description& description);

}  // namespace domain::scene::interpolation
