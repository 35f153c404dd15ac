#pragma once

#include "domain/scene/model/update_description.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::hierarchy_update {

// The update description of the rig graph stored in topology.
scene::model::Update_description convert(const scene::model::Topology& topology);

}  // namespace domain::hierarchy_update
