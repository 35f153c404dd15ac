#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A custom pivot frame for its object.
class PivotCustomization : public Behaviour {
public:
    PivotCustomization();
    ~PivotCustomization() override;

    // A pivot position for the object, edited, saved and copied like every property (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> position;
    // An orientation, at the frame, that takes the place of the object's own rotation wherever the object's pivot frame
    // is needed: the manipulator gizmo in (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
