#pragma once

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <string>
#include <unordered_map>

#include "domain/scene/rig_node/rig_fn.h"
#include "domain/scene/rig_node/tree.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::rig_node {

// The registry of rig node types by type name.
class Factory {
public:
    // Binds a node's ports to the data its trees name; the closure comes from allocator.
    using Generator = std::function<Rig_fn(const scene::model::Topology&, const tree<Leaf>& input,
                                           const tree<Leaf>& output, std::pmr::polymorphic_allocator<std::byte>)>;
    struct Entry {
        Generator generate;
    };

    // The program's registry, built once.
    static const Factory& instance();

    // Throws std::out_of_range "unordered_map::at: key not found" for an unknown name.
    const Entry& at(const std::string& name) const;
    // Registers name (replacing an earlier entry).
    void add(std::string name, Entry entry);

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace domain::rig_node
