#pragma once

#include "domain/scene/model/update_description.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::hierarchy_update {

// The update descriptions of the rig graph stored in topology: one per object that owns a
// converted function, setting function or activity leaf (a null object id for those outside
// every object). Every regular function whose ports all reach data becomes a hyper edge with
// bound port trees; one with an unbound port is left out. Throws std::runtime_error; an
// error about a graph node ends with "; Node path: {};", the node's containers nearest first.
// Changes nothing.
scene::model::Update_descriptions convert(const scene::model::Topology& topology);

}  // namespace domain::hierarchy_update
