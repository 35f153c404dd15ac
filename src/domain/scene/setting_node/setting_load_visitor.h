#pragma once

#include <vector>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_argument.h"

namespace domain::scene::interpolation {
struct Setting_storage;
}

namespace domain::scene::interpolation {

// Reads the prepared arguments of one setting function at one frame.
struct Setting_load_visitor {
    // Position of the selector's object.
    int object = 0;
    const Layout* layout = nullptr;
    const Setting_storage* storage = nullptr;
    const std::vector<bool>* data_flags = nullptr;
    Cell cell;
    bool is_interpolation = false;
    bool after_physics = false;
    bool is_stretching = false;

    bool operator()(setting_node::is_interpolation_tag) const { return is_interpolation; }
    bool operator()(setting_node::interpolation_type_tag) const { return cell.interpolation != 0; }
    bool operator()(setting_node::kinematics_type_tag) const { return cell.kinematics != 0; }
    bool operator()(setting_node::after_physics_tag) const { return after_physics; }
    bool operator()(setting_node::is_key_tag) const { return cell.key != 0; }
    bool operator()(setting_node::is_stretching_tag) const { return is_stretching; }
    bool operator()(setting_node::is_forward_kinematics_tag) const {
        return cell.kinematics == 1 || cell.kinematics == 2;
    }
    bool operator()(setting_node::fixation_tag) const { return cell.fixation == 2; }
    bool operator()(Static_setting_id id) const;
    bool operator()(Temp_setting_id id) const;
    bool operator()(Dynamic_setting_id id) const;
    bool operator()(Data_id id) const;

    // The element's boolean reading.
    bool read(const Prepared_setting_element& element) const;
    // Every element's boolean reading: one for a single argument, one per element of an array.
    std::vector<bool> read_all(const Prepared_setting_argument& argument) const;
};

}  // namespace domain::scene::interpolation

namespace domain::setting_node {
using scene::interpolation::Setting_load_visitor;
}
