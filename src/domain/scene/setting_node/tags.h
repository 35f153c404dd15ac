#pragma once

#include <variant>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
struct Setting;
}  // namespace domain::scene::model

namespace domain::setting_node {

// Properties of the frame a setting function can read.
struct is_interpolation_tag {
    friend bool operator==(is_interpolation_tag, is_interpolation_tag) = default;
};
struct interpolation_type_tag {
    friend bool operator==(interpolation_type_tag, interpolation_type_tag) = default;
};
struct kinematics_type_tag {
    friend bool operator==(kinematics_type_tag, kinematics_type_tag) = default;
};
struct after_physics_tag {
    friend bool operator==(after_physics_tag, after_physics_tag) = default;
};
struct is_key_tag {
    friend bool operator==(is_key_tag, is_key_tag) = default;
};
struct is_stretching_tag {
    friend bool operator==(is_stretching_tag, is_stretching_tag) = default;
};
struct is_forward_kinematics_tag {
    friend bool operator==(is_forward_kinematics_tag, is_forward_kinematics_tag) = default;
};
struct fixation_tag {
    friend bool operator==(fixation_tag, fixation_tag) = default;
};

// One element of a setting function's argument as the rig description stores it.
using Setting_argument_element =
    std::variant<is_interpolation_tag, interpolation_type_tag, kinematics_type_tag, after_physics_tag, is_key_tag,
                 is_stretching_tag, is_forward_kinematics_tag, fixation_tag, common::GenericId<scene::model::Setting>,
                 common::GenericId<scene::model::Data>>;
// An argument: one element, or an array of elements.
using Setting_argument =
    std::variant<is_interpolation_tag, interpolation_type_tag, kinematics_type_tag, after_physics_tag, is_key_tag,
                 is_stretching_tag, is_forward_kinematics_tag, fixation_tag, common::GenericId<scene::model::Setting>,
                 common::GenericId<scene::model::Data>, std::vector<Setting_argument_element>>;

}  // namespace domain::setting_node
