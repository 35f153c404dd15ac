#pragma once

// Private helpers of the scene-level collision functions: typed value reads with statics read as statics,
// behaviour lookups by class.

#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/topology.h"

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

// Behaviour lookups by class, shared with the model's other readers.
using model::access::findBehaviour;
using model::access::forEachBehaviour;

// The values of a frame of the scene's animation; std::out_of_range outside it.
const model::Data_value_storage& frameValuesOf(const Scene& scene, std::uint64_t frame);

}  // namespace domain::scene::collision
