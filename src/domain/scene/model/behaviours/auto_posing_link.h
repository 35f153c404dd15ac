#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A named link of the auto-posing tool with the position of a finger's end.
class AutoPosingLink : public Behaviour {
public:
    AutoPosingLink();
    ~AutoPosingLink() override;

    // Refers to a string Data holding the link's name; end_finger_position to a Vector3f Data holding the position of
    // the end of a finger (string data).
    DataRef<std::string> name;
    // End finger position (Vector3f data).
    DataRef<Vector3f> end_finger_position;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
