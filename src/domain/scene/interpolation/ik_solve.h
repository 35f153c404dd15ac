#pragma once

#include <vector>

#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
}
namespace rig_engine::articulated_skeleton {
struct Equilibrate_settings;
}

namespace domain::scene::interpolation {

class Setting_container;
struct Setting_storage;
struct Layout;

// Solves the frame's IK constraints (island by island, or by the legacy force solver) and flags
// in written the data it changed. temporary holds the frame's temporary values: Temporary data
// are read from it and, like Static data, never written.
void ik_solve(std::vector<bool>& written, const model::Data_value_storage& statics, model::Data_value_storage& frame,
              const Setting_storage& storage, const model::Topology& topology, const Setting_container& settings,
              const Layout& layout, const rig_engine::articulated_skeleton::Equilibrate_settings& equilibrate,
              const model::Data_value_storage* temporary = nullptr);

// The legacy force solver of rigid bodies, connection points, attraction points and centres of mass.
void ik_solve_internal(std::vector<bool>& written, const model::Data_value_storage& statics,
                       model::Data_value_storage& frame, const Setting_storage& storage,
                       const model::Topology& topology, const Setting_container& settings, const Layout& layout,
                       const rig_engine::articulated_skeleton::Equilibrate_settings& equilibrate,
                       const model::Data_value_storage* temporary = nullptr);

}  // namespace domain::scene::interpolation
