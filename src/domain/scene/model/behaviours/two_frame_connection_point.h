#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class PointOnFrame;

// Joins two frames at a point: the parent's frame point and the child's frame point are to coincide.
class TwoFrameConnectionPoint : public Behaviour {
public:
    TwoFrameConnectionPoint();
    ~TwoFrameConnectionPoint() override;

    // Parent point (a PointOnFrame).
    BehaviourRef<PointOnFrame> parent_point;
    // Child point (a PointOnFrame).
    BehaviourRef<PointOnFrame> child_point;
    // True lets the connection move the points of the parent point's frame; affects_child true lets it move the points
    // of the child point's frame (bool data, false while null).
    DataRefDef<bool, 5> affects_parent;
    // Affects child (bool data, false while null).
    DataRefDef<bool, 5> affects_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
