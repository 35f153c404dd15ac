#pragma once

#include <tuple>
#include <utility>

#include "domain/scene/setting_node/factory.h"
#include "domain/scene/setting_node/generate_setting_fn.h"

namespace domain::setting_node::detail {

// Registers Op under name with its ports named as given; an entry of that name stays.
template <class Op, class... In, class... Out>
void register_type(Factory::Map& map, const char* name, const std::tuple<In...>& inputs,
                   const std::tuple<Out...>& outputs) {
    map.emplace(name, Factory::Entry{describe<Op>(inputs, outputs), generate_setting_fn(Op{})});
}

}  // namespace domain::setting_node::detail
