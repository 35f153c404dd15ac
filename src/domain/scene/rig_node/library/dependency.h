#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace domain::scene::rig_node::library {

// Array ports whose lengths follow a leading input array of the same node.
class Dependency {
public:
    // (path of a dependent array, true when it is in the input tree, false for the output tree).
    using Dependents = std::vector<std::pair<std::string, bool>>;
    // Leading input array path to its dependents.
    using Arrays = std::unordered_map<std::string, Dependents>;
    // Node type name to its leading arrays.
    using Map = std::unordered_map<std::string, Arrays>;

    // The program's table, filled once on the first call from any thread.
    static Map& instance();
};

void init_rig_dep_nodes_ik_spline(Dependency::Map& map);
void init_rig_dep_nodes_ik_spline_3(Dependency::Map& map);

}  // namespace domain::scene::rig_node::library
