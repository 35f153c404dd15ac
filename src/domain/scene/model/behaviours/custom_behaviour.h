#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined bag of Data, Settings, objects and behaviours with a title.
class CustomBehaviour : public Behaviour {
public:
    CustomBehaviour();
    ~CustomBehaviour() override;

    // Data of the bag (data of any type).
    std::vector<DataId> datas;
    // Settings of the bag.
    std::vector<SettingId> settings;
    // Objects of the bag.
    std::vector<ObjectId> objects;
    // Behaviours of the bag (behaviours of any class).
    std::vector<BehaviourId> behaviours;
    // Display title; the type name while empty.
    std::string behaviourName;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
