#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Ties the carrying object to the auto-posing tool's named points and box.
class AutoPosingInfo : public Behaviour {
public:
    AutoPosingInfo();
    ~AutoPosingInfo() override;

    // Main name (string data).
    DataRef<std::string> main_name;
    // Additional name (string data).
    DataRef<std::string> additional_name;
    // Direction name (string data).
    DataRef<std::string> direction_name;
    // Self name (string data).
    DataRef<std::string> self_name;
    // Box name (string data).
    DataRef<std::string> box_name;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
