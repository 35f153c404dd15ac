#pragma once

#include <vector>

#include "domain/scene/interpolation/setting_argument.h"
#include "domain/scene/setting_node/setting_fn.h"

namespace domain::scene::interpolation {

// One compiled setting function.
struct Setting_selector {
    std::vector<Prepared_setting_argument> arguments;
    // Type ranks of the (temporary) output settings.
    std::vector<int> outputs;
    setting_node::Setting_fn function = nullptr;
    // Position of the owning object in the topology's object sequence.
    int object = 0;
};

// The compiled setting functions of an update and the leaves that switch rig functions.
struct Setting_graph {
    using Selector = Setting_selector;
    // A boolean setting and the rig functions it switches off while false.
    struct Leaf {
        // Position of the setting in the settings sequence.
        int setting = 0;
        // Positions of the functions in this graph's list.
        std::vector<int> functions;
    };

    // In evaluation order.
    std::vector<Selector> selectors;
    std::vector<Leaf> leaves;
};

}  // namespace domain::scene::interpolation
