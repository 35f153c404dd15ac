#include "domain/scene/update_editor/hierarchy_update/convert.h"

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::hierarchy_update {

scene::model::Update_description convert(const scene::model::Topology& topology) {
    scene::model::Update_description description;
    const auto& functions = topology.hierarchyUpdate().regular_functions.get<index::Sequence>();
    description.hypergraph_edges.reserve(functions.size());
    for (const auto& function : functions) {
        description.hypergraph_edges.push_back({function.name, function.hyperedge_id, function.function_name});
    }
    return description;
}

}  // namespace domain::hierarchy_update
