#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined group of behaviours with names and a title.
class DynamicBehaviour : public Behaviour {
public:
    DynamicBehaviour();
    ~DynamicBehaviour() override;

    // Behaviours (behaviours of any class).
    std::vector<BehaviourId> behaviours;
    // Behaviour Names (string data).
    std::vector<DataRef<std::string>> behaviourNames;
    // Behaviour Name.
    std::string behaviourName;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
