#pragma once

#include <cstdint>
#include <vector>

#include "domain/scene/model/data_value_storage.h"

namespace domain::rig_node {
struct Rig_context;
}
namespace domain::scene::model {
class Topology;
}
namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

// The compiled rig update of a scene. The rig compiler is not built yet: an update
// records only which topology generation it was compiled from.
class Update {
public:
    // Number of generate_update calls that produced this update's content (0 for a
    // default update); lets callers see when the update was regenerated.
    std::uint64_t generation = 0;

    // Evaluates the temporary graph of frame from the statics and the frame's values into
    // target (already shaped for the Temporary data). The graph is not compiled yet, so
    // target keeps its neutral values.
    void compute_temporary(const model::Topology& topology, const layers::Layers& layers,
                           const std::vector<std::byte>& settings, std::uint64_t frame,
                           const model::Data_value_storage& statics, const model::Data_value_storage& storage,
                           model::Data_value_storage& target) const;
};

// Compiles the topology's rig graph into an update.
Update generate_update(const model::Topology& topology, const rig_node::Rig_context& context);

}  // namespace domain::scene::interpolation
