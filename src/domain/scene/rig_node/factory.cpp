#include "domain/scene/rig_node/factory.h"

namespace domain::rig_node {

const Factory& Factory::instance() {
    static const Factory factory;
    return factory;
}

}  // namespace domain::rig_node
