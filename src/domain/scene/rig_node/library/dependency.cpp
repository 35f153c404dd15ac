#include "domain/scene/rig_node/library/dependency.h"

#include <mutex>

namespace domain::scene::rig_node::library {

Dependency::Map& Dependency::instance() {
    static Map map;
    static std::once_flag filled;
    std::call_once(filled, [] {
        init_rig_dep_nodes_ik_spline(map);
        init_rig_dep_nodes_ik_spline_3(map);
    });
    return map;
}

}  // namespace domain::scene::rig_node::library
