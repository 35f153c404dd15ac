#pragma once

// Private helpers of the scene-level collision functions: typed value reads with statics read as statics,
// behaviour lookups by class.

#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/index_tags.h"
#include "domain/scene/model/topology.h"

#include <typeindex>

namespace domain::scene {
class Scene;
}

namespace domain::scene::collision {

// Reads typed data values: static data from the statics, animated data from one frame's values.
struct SceneValues {
    const model::Topology& topology;
    const model::Data_value_storage& statics;
    const model::Data_value_storage& frame;

    // The value of a typed data id; the default of its kind while the id is null.
    template <class Id>
    decltype(auto) get(const Id& id) const {
        return model::access::data_value_typed::get(id, topology, model::Data_value_view(statics),
                                                    model::Data_value_view(frame));
    }
};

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

// The values of a frame of the scene's animation; std::out_of_range outside it.
const model::Data_value_storage& frameValuesOf(const Scene& scene, std::uint64_t frame);

}  // namespace domain::scene::collision
