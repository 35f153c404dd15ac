#pragma once

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <string>
#include <utility>

#include "common/utils/named_registry.h"
#include "domain/scene/rig_node/rig_fn.h"
#include "domain/scene/rig_node/tree.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::rig_node {

// Binds a node's ports to the data its trees name; the closure comes from allocator.
using Generator = std::function<Rig_fn(const scene::model::Topology&, const tree<Leaf>& input, const tree<Leaf>& output,
                                       std::pmr::polymorphic_allocator<std::byte>)>;

// What the registry knows of one rig node type.
struct Factory_entry {
    Generator generate;
};

// The registry of rig node types by type name.
class Factory : public common::NamedRegistry<Factory_entry> {
public:
    using Generator = rig_node::Generator;
    using Entry = Factory_entry;

    // The program's registry, built once.
    static const Factory& instance();
};

}  // namespace domain::rig_node
