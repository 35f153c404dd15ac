#pragma once

#include <unordered_map>
#include <vector>

#include "domain/scene/interpolation/constraint/indexed_constraints.h"

namespace domain::scene::model::behaviour {
class RigidBody;
}

namespace domain::scene::interpolation {
struct Setting_storage;
struct Layout;
}  // namespace domain::scene::interpolation

namespace domain::scene::interpolation::detail {

// Whether a setting id names an existing setting, and its value at the frame.
struct Frame_settings {
    const Setting_container& settings;
    indexed_constraint::Setting_value_fn value;

    bool exists(const indexed_constraint::Setting_id& id) const;
    // Found and true at the frame.
    bool is_true(const indexed_constraint::Setting_id& id) const;
};

Frame_settings make_frame_settings(const Setting_storage& storage, const Setting_container& settings,
                                   const Layout& layout);

// The rigid bodies the relaxation and the force IK use, in enumeration order, with the map
// from behaviour id to body number.
struct Rigid_bodies {
    std::vector<const model::behaviour::RigidBody*> bodies;
    std::unordered_map<indexed_constraint::Behaviour_id, int> number;
};

Rigid_bodies get_rigids(const model::Topology& topology, const Frame_settings& settings);

}  // namespace domain::scene::interpolation::detail
