#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined group of behaviours with names and a title.
class DynamicBehaviour : public Behaviour {
public:
    DynamicBehaviour();
    ~DynamicBehaviour() override;

    // The behaviours of the group (behaviours of any class).
    std::vector<BehaviourId> behaviours;
    // String data naming the behaviour at the same position (string data).
    std::vector<DataRef<std::string>> behaviourNames;
    // Display title; the type name while empty.
    std::string behaviourName;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
