#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace common {

// Entries registered by type name, as the node factories keep them.
template <class Entry>
class NamedRegistry {
public:
    // Throws std::out_of_range "unordered_map::at: key not found" for an unknown name.
    const Entry& at(const std::string& name) const {
        const auto it = entries_.find(name);
        if (it == entries_.end()) throw std::out_of_range("unordered_map::at: key not found");
        return it->second;
    }
    // The entry of name, or null.
    const Entry* find(const std::string& name) const {
        const auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Registers name (replacing an earlier entry).
    void add(std::string name, Entry entry) { entries_.insert_or_assign(std::move(name), std::move(entry)); }

private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace common
