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
    // Runs parallel to behaviours: entry i refers to a string Data that names behaviour i (string data).
    std::vector<DataRef<std::string>> behaviourNames;
    // The display title: the property editor shows it as the behaviour's header when it is not empty (otherwise the type name "DynamicBehaviour") and never.
    std::string behaviourName;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
