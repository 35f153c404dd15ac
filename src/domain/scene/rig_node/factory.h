#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include <boost/container/pmr/polymorphic_allocator.hpp>

#include "domain/scene/rig_node/rig_fn.h"
#include "domain/scene/rig_node/tree.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::rig_node {

// The allocator over the arena that holds the states of one compiled update.
using Arena = boost::container::pmr::polymorphic_allocator<std::byte>;

// Binds one node's ports (its two instance trees) to the data they name; the state comes
// from the arena.
using Generator = Rig_fn (*)(const model::Topology& topology, const tree<Leaf>& inputs, const tree<Leaf>& outputs,
                             Arena& arena);

// The registry of rig node types.
class Factory {
public:
    // One node type.
    struct Entry {
        // Description of the inputs: an empty-named root listing the port subtrees in order.
        tree<Leaf> input_tree;
        // Description of the outputs, built the same way.
        tree<Leaf> output_tree;
        Generator generator = nullptr;
    };
    // Node types by exact, case-sensitive type name.
    using Map = std::unordered_map<std::string, Entry>;

    // The program's registry, filled once on the first call from any thread.
    static Map& instance();
};

}  // namespace domain::scene::rig_node

// Fills map with every node family, in the fixed order; called by Factory::instance() only.
void init_rig_nodes(domain::scene::rig_node::Factory::Map& map);
