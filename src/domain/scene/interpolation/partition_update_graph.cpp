#include "domain/scene/interpolation/partition_update_graph.h"

namespace domain::scene::interpolation {

Update_partition partition_update_graph(const model::Topology&, const model::Update_description& description) {
    Update_partition partition;
    partition.regular.reserve(description.hypergraph_edges.size());
    for (const auto& edge : description.hypergraph_edges) {
        partition.regular.push_back(edge.hyperedge_id);
    }
    return partition;
}

}  // namespace domain::scene::interpolation
