#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RelaxationPoint;
class TriangleRelaxationFrame;

// Holds a relaxation point at a fixed place in a frame.
class PointOnFrame : public Behaviour {
public:
    PointOnFrame();
    ~PointOnFrame() override;

    // Frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> frame;
    // Relaxation point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> relaxation_point;
    // Local position (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> local_position;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
