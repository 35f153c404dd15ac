#pragma once

namespace domain::scene {

namespace layers {
struct Layers;
}
namespace model {
class Topology;
}

// Adds every folder and layer of source below the target's root folder (the source root's
// children become the last children of the target root, in order), keeping ids; copied
// layers arrive with empty setting bytes, which the model merge fills under the target's
// object ranks. Refuses, before any change, a source folder whose id the target already
// holds: std::invalid_argument "mergeLayers: folder {} already exists".
void mergeLayers(layers::Layers& target, const layers::Layers& source);

namespace model {
// Adds the data clusters of source to target, source cluster ids renumbered onto the
// lowest non-negative ids target does not use. A source name or edge naming a cluster
// without entries throws std::out_of_range before target changes.
void mergeClusters(Topology& target, const Topology& source);
}  // namespace model

}  // namespace domain::scene
