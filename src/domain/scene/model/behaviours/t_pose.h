#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The object's T-pose.
class TPose : public Behaviour {
public:
    TPose();
    ~TPose() override;

    // Position (Vector3f data).
    DataRef<Vector3f> position;
    // Rotation (Rotation data).
    DataRef<Rotation> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
