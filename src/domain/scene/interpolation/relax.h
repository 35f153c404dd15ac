#pragma once

#include <variant>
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
struct Relax_settings;

// The relaxation system of one frame. The solvers are not built yet: the structures are
// empty and the operations below change nothing.
struct Relax {
    std::vector<bool> data_flags;
    std::vector<std::vector<int>> tables[4];
    std::vector<int> joints;
};
struct Relax_index {
    std::vector<bool> data_flags;
    std::vector<std::vector<int>> constraints;
};
struct Relax_hierarchy {
    Relax_index index;
    std::vector<int> nodes;
    std::vector<int> extra;
};
using Relax_variant = std::variant<Relax_hierarchy, Relax>;

Relax_variant load_relax(const Setting_storage& storage, const model::Topology& topology,
                         const Setting_container& settings, const Layout& layout, const Relax_settings& relax_settings);
void apply_relax(const model::Data_value_storage& statics, model::Data_value_storage& frame, const Relax_variant& relax,
                 const Relax_settings& relax_settings);
// One flag per data in data sequence order: the data the relaxation writes.
std::vector<bool> get_affected(const Relax_variant& relax);
// Solves the frame's IK constraints and flags the data it changed.
void ik_solve(std::vector<bool>& changed, const model::Data_value_storage& statics, model::Data_value_storage& frame,
              const Setting_storage& storage, const model::Topology& topology, const Setting_container& settings,
              const Layout& layout, const rig_engine::articulated_skeleton::Equilibrate_settings& equilibrate);

}  // namespace domain::scene::interpolation
