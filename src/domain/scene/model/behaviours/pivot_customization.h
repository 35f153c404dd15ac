#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A custom pivot frame for its object.
class PivotCustomization : public Behaviour {
public:
    PivotCustomization();
    ~PivotCustomization() override;

    // Position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // Rotation (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
