#pragma once

#include <string>
#include <unordered_map>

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

    // Throws std::out_of_range "unordered_map::at: key not found" for an unknown name.
    const Entry& at(const std::string& name) const;
    // Registers name (replacing an earlier entry).
    void add(std::string name, Entry entry);

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace domain::setting_node
