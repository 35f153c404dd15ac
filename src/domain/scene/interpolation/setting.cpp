#include "domain/scene/interpolation/setting.h"

#include <stdexcept>

#include "domain/scene/interpolation/detail/lookup.h"

namespace domain::scene::interpolation {

bool Setting_container::insert(const Setting& setting) {
    const int position = static_cast<int>(entries_.size());
    if (!positions_.emplace(setting.id, position).second) return false;
    const auto type = static_cast<std::size_t>(setting.type);
    const int object_rank = object_counts_[{setting.object_id, static_cast<int>(setting.type)}]++;
    entries_.push_back({setting, counts_[type]++, object_rank});
    return true;
}

const Setting* Setting_container::find(const common::GenericId<model::Setting>& id) const {
    const auto it = positions_.find(id);
    return it == positions_.end() ? nullptr : &entries_[static_cast<std::size_t>(it->second)].setting;
}

const Setting& Setting_container::at(const common::GenericId<model::Setting>& id) const {
    return at_position(position(id));
}

int Setting_container::position(const common::GenericId<model::Setting>& id) const {
    const auto it = positions_.find(id);
    if (it == positions_.end()) detail::throw_id_not_found(id.guid());
    return it->second;
}

const Setting& Setting_container::at_position(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.size()) {
        throw std::out_of_range("random access index");
    }
    return entries_[static_cast<std::size_t>(position)].setting;
}

}  // namespace domain::scene::interpolation
