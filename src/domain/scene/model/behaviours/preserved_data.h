#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A record of animation Data and Settings to preserve, with a text naming a data object's behaviour.
class PreservedData : public Behaviour {
public:
    PreservedData();
    ~PreservedData() override;

    // Animation data to preserve (data of any type).
    std::vector<DataId> animation_data;
    // Animation settings to preserve.
    std::vector<SettingId> animation_setting;
    // Names a data object's behaviour.
    std::string data_object_behaviour;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
