#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A record of animation Data and Settings to preserve, with a text naming a data object's behaviour.
class PreservedData : public Behaviour {
public:
    PreservedData();
    ~PreservedData() override;

    // Animation data (data of any type).
    std::vector<DataId> animation_data;
    // Animation setting.
    std::vector<SettingId> animation_setting;
    // Data object behaviour.
    std::string data_object_behaviour;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
