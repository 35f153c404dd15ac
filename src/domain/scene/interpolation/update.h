#pragma once

#include <cstdint>

namespace domain::rig_node {
struct Rig_context;
}
namespace domain::scene::model {
class Topology;
}

namespace domain::scene::interpolation {

// The compiled rig update of a scene. The rig compiler is not built yet: an update
// records only which topology generation it was compiled from.
class Update {
public:
    // Number of generate_update calls that produced this update's content (0 for a
    // default update); lets callers see when the update was regenerated.
    std::uint64_t generation = 0;
};

// Compiles the topology's rig graph into an update.
Update generate_update(const model::Topology& topology, const rig_node::Rig_context& context);

}  // namespace domain::scene::interpolation
