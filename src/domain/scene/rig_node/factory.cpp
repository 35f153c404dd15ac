#include "domain/scene/rig_node/factory.h"

#include <stdexcept>

namespace domain::rig_node {

const Factory& Factory::instance() {
    static const Factory factory;
    return factory;
}

const Factory::Entry& Factory::at(const std::string& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) throw std::out_of_range("unordered_map::at: key not found");
    return it->second;
}

void Factory::add(std::string name, Entry entry) { entries_.insert_or_assign(std::move(name), std::move(entry)); }

}  // namespace domain::rig_node
