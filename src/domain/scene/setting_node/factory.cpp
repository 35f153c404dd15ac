#include "domain/scene/setting_node/factory.h"

#include <mutex>

namespace domain::setting_node {

const Factory::Map& Factory::instance() {
    static Map map;
    static std::once_flag filled;
    std::call_once(filled, [] {
        init_setting_nodes_s_edges(map);
        init_setting_nodes_s_edges_composite(map);
    });
    return map;
}

}  // namespace domain::setting_node
