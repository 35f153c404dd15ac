#pragma once

#include <string>
#include <utility>

#include "common/utils/named_registry.h"
#include "domain/scene/setting_node/setting_fn.h"

namespace domain::setting_node {

// The registry of setting node types by type name.
class Factory {
public:
    struct Entry {
        Setting_fn function = nullptr;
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

}  // namespace domain::setting_node
