#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A direction for the trajectory display of its object.
class TrajectoryCustomization : public Behaviour {
public:
    TrajectoryCustomization();
    ~TrajectoryCustomization() override;

    // A direction vector in global (world) coordinates; it has no default kind, so a reader must tell a null id from a
    // set one (Vector3f data).
    DataRef<Vector3f> global_direction;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
