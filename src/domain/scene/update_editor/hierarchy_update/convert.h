#pragma once

#include "domain/scene/model/update_description.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::hierarchy_update {

// The update descriptions of the rig graph stored in topology: one per object whose update
// holds functions (the functions outside every object's update first, under a null id).
// Port trees stay empty until the stored graph records them.
scene::model::Update_descriptions convert(const scene::model::Topology& topology);

}  // namespace domain::hierarchy_update
