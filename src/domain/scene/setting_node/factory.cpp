#include "domain/scene/setting_node/factory.h"

namespace domain::setting_node {

const Factory& Factory::instance() {
    static const Factory factory;
    return factory;
}

}  // namespace domain::setting_node
