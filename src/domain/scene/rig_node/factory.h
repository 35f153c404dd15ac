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

    using Entries = common::NamedRegistry<Entry>;

    // Throws std::out_of_range "unordered_map::at: key not found" for an unknown name.
    const Entry& at(const std::string& name) const { return entries_.at(name); }
    // The entry of name, or null.
    const Entry* find(const std::string& name) const { return entries_.find(name); }
    // Registers name (replacing an earlier entry).
    void add(std::string name, Entry entry) { entries_.add(std::move(name), std::move(entry)); }

private:
    Entries entries_;
};

}  // namespace domain::rig_node
