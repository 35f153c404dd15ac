#pragma once

// Behaviour lookups by class over the topology's indexes.

#include <typeindex>
#include <utility>

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/index_tags.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::access {

// The behaviour of class T on object, or null.
template <class T>
const T* findBehaviour(const common::GenericId<model::ModelObject>& object, const model::Topology& topology) {
    const auto& index = topology.behaviours().get<domain::index::byTypeAndObjectId>();
    const auto found = index.find(std::pair(std::type_index(typeid(T)), object));
    return found == index.end() ? nullptr : &static_cast<const T&>(**found);
}

// Calls fn with every behaviour of class T, in the order of the topology's index by class.
template <class T, class Fn>
void forEachBehaviour(const model::Topology& topology, Fn&& fn) {
    const auto range = topology.behaviours().get<domain::index::byType>().equal_range(std::type_index(typeid(T)));
    for (auto it = range.first; it != range.second; ++it) fn(static_cast<const T&>(**it));
}

}  // namespace domain::scene::model::access
