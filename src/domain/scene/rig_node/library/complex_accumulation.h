#pragma once

#include "domain/scene/rig_node/generator.h"

namespace domain::scene::rig_node::library {

// One element of a weighted average: a value and its weight.
template <class T>
struct TypeWithWeight {
    BOOST_HANA_DEFINE_STRUCT(TypeWithWeight, (input_t<T>, element), (input_t<float>, weight));
};

}  // namespace domain::scene::rig_node::library
