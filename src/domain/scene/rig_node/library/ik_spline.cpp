#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// The node type comes with the spline work; the registry already calls it in its place.
void init_rig_nodes_ik_spline(Registry&) {}

// The output joints follow the input bone lengths one for one.
void init_rig_dep_nodes_ik_spline(Dependency::Map& map) {
    auto& dependents = map["IKSpline"]["ls"];
    dependents.emplace_back("P", false);
    dependents.emplace_back("Q", false);
}

}  // namespace domain::scene::rig_node::library
