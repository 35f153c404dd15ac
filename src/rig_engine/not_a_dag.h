#pragma once

#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace rig_engine {

// A dependency graph that must be acyclic cannot be ordered; cycle holds one cycle when
// one was looked for and found, as (frame position, element) pairs in path order.
class not_a_dag : public std::runtime_error {
public:
    // A data node at the pair's frame.
    struct Data_node {
        // The data node id (a data's rank within its graph's mode for the rig graphs).
        int data = 0;
        friend bool operator==(const Data_node&, const Data_node&) = default;
    };
    // An inter-frame node reading the data at the pair's frame.
    struct Inter_edge {
        int inter_frame_node = 0;
        // The smallest and the largest frame number the node reads.
        int first_frame = 0;
        int last_frame = 0;
        friend bool operator==(const Inter_edge&, const Inter_edge&) = default;
    };
    // A rig node at the pair's frame (a function's index in its graph's function list).
    struct Rig_edge {
        int rig_node = 0;
        friend bool operator==(const Rig_edge&, const Rig_edge&) = default;
    };
    using Node = std::variant<Data_node, Inter_edge, Rig_edge>;
    using Cycle = std::vector<std::pair<int, Node>>;

    explicit not_a_dag(Cycle cycle = {}) : std::runtime_error("The graph must be a DAG."), cycle(std::move(cycle)) {}

    // The cycle that was found, in order; empty when none was looked for or found.
    Cycle cycle;
};

}  // namespace rig_engine
