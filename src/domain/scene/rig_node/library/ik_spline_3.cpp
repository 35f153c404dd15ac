#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// The node type comes with the spline work; the registry already calls it in its place.
void init_rig_nodes_ik_spline_3(Registry&) {}

// The output joints follow the input bone lengths one for one.
void init_rig_dep_nodes_ik_spline_3(Dependency::Map& map) {
    auto& dependents = map["IKSpline3"]["ls"];
    dependents.emplace_back("ps", false);
    dependents.emplace_back("qs", false);
}

}  // namespace domain::scene::rig_node::library
