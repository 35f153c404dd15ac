#pragma once

#include <vector>

#include "domain/scene/model/data_value_storage.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace rig_engine::articulated_skeleton {
struct Equilibrate_settings;
}

namespace domain::scene::interpolation {

struct Relax_index;

// Rebuilds every binding of system for one pass; mask holds one entry per point, true = free.
void prepare_system_pass(rig_engine::articulated_skeleton::system_types::System& system,
                         const rig_engine::articulated_skeleton::system_types::Movable& mask);

// Solves the index's islands on the frame in parallel, then writes the solved positions into the
// frame and flags their data in written (one entry per data of the topology). A point whose
// position is not animation data is held like a fixed one and neither written nor flagged.
// temporary holds the frame's temporary values, read by the references to Temporary data.
void ik_solve_system(std::vector<bool>& written, const model::Data_value_storage& statics,
                     model::Data_value_storage& frame, const Relax_index& index,
                     const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                     const model::Data_value_storage* temporary = nullptr);

}  // namespace domain::scene::interpolation
