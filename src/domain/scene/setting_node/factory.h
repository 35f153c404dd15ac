#pragma once

#include <string>
#include <unordered_map>

#include "domain/scene/setting_node/description.h"
#include "domain/scene/setting_node/setting_fn.h"

namespace domain::setting_node {

// The registry of setting node types.
class Factory {
public:
    // One setting node type.
    struct Entry {
        // Its typed ports, in port order.
        Description description;
        // Its evaluation function, valid for the whole run.
        Setting_fn function = nullptr;
    };
    // Types by exact, case-sensitive type name.
    using Map = std::unordered_map<std::string, Entry>;

    // The program's registry: the basic types, then the composite ones, filled once on the
    // first call from any thread and read-only afterwards.
    static const Map& instance();
};

// Register the basic and the composite types; an entry already present stays.
void init_setting_nodes_s_edges(Factory::Map& map);
void init_setting_nodes_s_edges_composite(Factory::Map& map);

}  // namespace domain::setting_node
