#pragma once

#include <string>
#include <vector>

#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {

// The update of a scene as the interpolation compiles it: its functions (hyper edges of
// the data graph).
struct Update_description {
    // One function of the update.
    struct Hypergraph_edge {
        // Name shown to the user.
        std::string name;
        hierarchy_update::HyperedgeId hyperedge_id;
        // Registered rig node type name.
        std::string function_name;
    };

    // Every function, in the rig graph's order.
    std::vector<Hypergraph_edge> hypergraph_edges;
};

}  // namespace domain::scene::model
