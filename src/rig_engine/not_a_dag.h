#pragma once

#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace rig_engine {

// A dependency graph that must be acyclic holds a cycle; the cycle's nodes are dense
// numbers that the scene turns into names for the user.
class not_a_dag : public std::runtime_error {
public:
    // A data, by its rank among the data of the graph's mode.
    struct Data_node {
        int rank = 0;
    };
    // An edge between frames or layers of the interpolation; second and third are the
    // ends shown to the user.
    struct Inter_edge {
        int first = 0;
        int second = 0;
        int third = 0;
    };
    // A function, by its index in the function list of the graph's mode.
    struct Rig_edge {
        int index = 0;
    };
    using Node = std::variant<Data_node, Inter_edge, Rig_edge>;
    using Cycle = std::vector<std::pair<int, Node>>;

    explicit not_a_dag(Cycle cycle) : std::runtime_error("The graph must be a DAG."), cycle(std::move(cycle)) {}

    // The cycle that was found, in order.
    Cycle cycle;
};

}  // namespace rig_engine
