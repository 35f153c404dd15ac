#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Setting;
}

namespace domain::scene::interpolation {

// A setting as the update reads it.
struct Setting {
    enum class Type : std::uint8_t { Static = 0, Temporary = 1, Dynamic = 2 };

    common::GenericId<model::Setting> id;
    // Position of the owning object in the topology's object sequence; -1 for static settings.
    int object_id = -1;
    Type type = Type::Static;

    friend bool operator==(const Setting&, const Setting&) = default;
};

// The settings of an update in insertion order, each with its type rank (position among
// the settings of its type) and object rank (among those of its object and type).
class Setting_container {
public:
    // Appends setting unless its id is held; whether it was added.
    bool insert(const Setting& setting);
    // Null when absent.
    const Setting* find(const common::GenericId<model::Setting>& id) const;
    // Throws std::runtime_error "id not found: {}" when absent.
    const Setting& at(const common::GenericId<model::Setting>& id) const;
    // Position in the sequence; "id not found: {}" when absent.
    int position(const common::GenericId<model::Setting>& id) const;
    // The setting at position; std::out_of_range "random access index" outside.
    const Setting& at_position(int position) const;
    int type_rank(int position) const { return entries_.at(static_cast<std::size_t>(position)).type_rank; }
    int object_rank(int position) const { return entries_.at(static_cast<std::size_t>(position)).object_rank; }
    int type_rank(const Setting& setting) const { return type_rank(position(setting.id)); }
    int object_rank(const Setting& setting) const { return object_rank(position(setting.id)); }
    // Number of settings of type.
    int count(Setting::Type type) const { return counts_[static_cast<std::size_t>(type)]; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Setting setting;
        int type_rank = 0;
        int object_rank = 0;
    };
    struct Pair_hash {
        std::size_t operator()(const std::pair<int, int>& p) const {
            return std::hash<long long>{}((static_cast<long long>(p.first) << 8) ^ p.second);
        }
    };
    std::vector<Entry> entries_;
    std::unordered_map<common::GenericId<model::Setting>, int> positions_;
    int counts_[3] = {0, 0, 0};
    std::unordered_map<std::pair<int, int>, int, Pair_hash> object_counts_;
};

}  // namespace domain::scene::interpolation
