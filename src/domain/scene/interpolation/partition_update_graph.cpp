#include "domain/scene/interpolation/partition_update_graph.h"

#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/update_description.h"

namespace domain::scene::interpolation {

namespace {
bool has_temporary(const rig_node::tree<rig_node::Leaf>& ports, const model::Topology& topology) {
    for (const auto& leaf : rig_node::flatten(ports)) {
        if (detail::find_data(leaf.id, topology).data->mode == model::Data::Mode::Temporary) return true;
    }
    return false;
}
}  // namespace

Update_graph_partition partition_update_graph(const model::Topology& topology,
                                              const model::Update_descriptions& descriptions) {
    Update_graph_partition partition;
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& edge : description.hypergraph_edges) {
            const bool temporary = has_temporary(edge.input, topology) || has_temporary(edge.output, topology);
            auto& ids = temporary ? partition.temporary_ids : partition.regular_ids;
            auto& index = temporary ? partition.temporary_index : partition.regular_index;
            index.emplace(edge.hyperedge_id, static_cast<int>(ids.size()));
            ids.push_back(edge.hyperedge_id);
        }
    }
    return partition;
}

}  // namespace domain::scene::interpolation
