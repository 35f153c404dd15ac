#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// This family's node types come with its own work; the registry already calls it in its place.
void init_rig_nodes_matrix(Registry&) {}

}  // namespace domain::scene::rig_node::library
