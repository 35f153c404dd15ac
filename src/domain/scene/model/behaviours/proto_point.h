#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Marks a prototype point object: a direction point, additional point, custom additional point or manual point of a rig
// element.
class ProtoPoint : public Behaviour {
public:
    ProtoPoint();
    ~ProtoPoint() override;

    // The point's animated switch for acting on its parent element (bool data).
    DataRef<bool> affect_parent;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
