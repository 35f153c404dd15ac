#pragma once

#include <variant>
#include <vector>

#include "domain/scene/setting_node/tags.h"

namespace domain::scene::interpolation {

// A static setting by its type rank.
struct Static_setting_id {
    int rank = 0;
    friend bool operator==(const Static_setting_id&, const Static_setting_id&) = default;
};
// A temporary setting by its type rank.
struct Temp_setting_id {
    int rank = 0;
    friend bool operator==(const Temp_setting_id&, const Temp_setting_id&) = default;
};
// A dynamic setting by its object rank.
struct Dynamic_setting_id {
    int rank = 0;
    friend bool operator==(const Dynamic_setting_id&, const Dynamic_setting_id&) = default;
};
// A data by its position in the topology's data sequence.
struct Data_id {
    int position = 0;
    friend bool operator==(const Data_id&, const Data_id&) = default;
};

namespace sn = setting_node;
using Prepared_setting_element =
    std::variant<sn::is_interpolation_tag, sn::interpolation_type_tag, sn::kinematics_type_tag, sn::after_physics_tag,
                 sn::is_key_tag, sn::is_stretching_tag, sn::is_forward_kinematics_tag, sn::fixation_tag,
                 Static_setting_id, Temp_setting_id, Dynamic_setting_id, Data_id>;
using Prepared_setting_argument =
    std::variant<sn::is_interpolation_tag, sn::interpolation_type_tag, sn::kinematics_type_tag, sn::after_physics_tag,
                 sn::is_key_tag, sn::is_stretching_tag, sn::is_forward_kinematics_tag, sn::fixation_tag,
                 Static_setting_id, Temp_setting_id, Dynamic_setting_id, Data_id,
                 std::vector<Prepared_setting_element>>;

}  // namespace domain::scene::interpolation
