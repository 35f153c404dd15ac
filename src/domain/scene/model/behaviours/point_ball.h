#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A point controller that turns like a ball joint.
class PointBall : public Behaviour {
public:
    PointBall();
    ~PointBall() override;

    // Pos from triangle (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> pos_from_triangle;
    // Direction (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> direction;
    // Twist (float data, 0 while null).
    DataRefDef<float, 9> twist;
    // Forward kinematic (bool setting, false while null).
    SettingRefDef<bool, 0> forward_kinematic;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
