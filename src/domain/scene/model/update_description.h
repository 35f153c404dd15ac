#pragma once

#include <string>
#include <vector>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "domain/scene/model/index_tags.h"
#include "domain/scene/rig_node/tree.h"
#include "domain/scene/setting_node/tags.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {

// The rig graph of one object as update generation compiles it.
struct Update_description {
    // One rig function instance.
    struct Hypergraph_edge {
        hierarchy_update::HyperedgeId hyperedge_id;
        // Registered rig node type name.
        std::string function_name;
        rig_node::tree<rig_node::Leaf> input;
        rig_node::tree<rig_node::Leaf> output;
        // Name shown to the user.
        std::string name;
    };
    // One setting function instance.
    struct Setting_edge {
        // Registered setting node type name.
        std::string function_name;
        std::vector<setting_node::Setting_argument> arguments;
        std::vector<hierarchy_update::SettingId> outputs;
        // The stored setting function the edge comes from; null for an edge built by hand.
        hierarchy_update::SettingFunctionId id;
        // Name shown to the user.
        std::string name = std::string();
    };
    // A boolean setting that switches hyper edges off while false.
    struct Setting_leaf {
        hierarchy_update::SettingId setting;
        std::vector<hierarchy_update::HyperedgeId> hyper_edges;
        // Not derived from the graph: every converted leaf carries the same placeholder.
        std::string name = "TODO: add name";
    };

    // Drawn fresh by every conversion.
    Guid id;
    // Left empty by the conversion.
    std::string name;
    hierarchy_update::ObjectId object_id;
    std::vector<Hypergraph_edge> hypergraph_edges;
    std::vector<Setting_edge> setting_edges;
    std::vector<Setting_leaf> setting_leaves;
};

// The descriptions of a scene: by object id, and in sequence order (the order generation uses).
struct Update_descriptions
    : boost::multi_index_container<
          Update_description,
          boost::multi_index::indexed_by<
              boost::multi_index::hashed_unique<
                  boost::multi_index::tag<domain::index::byId>,
                  boost::multi_index::member<Update_description, hierarchy_update::ObjectId,
                                             &Update_description::object_id>,
                  std::hash<hierarchy_update::ObjectId>>,
              boost::multi_index::random_access<boost::multi_index::tag<domain::index::Sequence>>>> {};

}  // namespace domain::scene::model
