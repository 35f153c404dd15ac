#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined bag of Data, Settings, objects and behaviours with a title.
class CustomBehaviour : public Behaviour {
public:
    CustomBehaviour();
    ~CustomBehaviour() override;

    // Datas (data of any type).
    std::vector<DataId> datas;
    // Settings.
    std::vector<SettingId> settings;
    // Objects.
    std::vector<ObjectId> objects;
    // Behaviours (behaviours of any class).
    std::vector<BehaviourId> behaviours;
    // Behaviour Name.
    std::string behaviourName;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
