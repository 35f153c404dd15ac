#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RelaxationPoint;

// Keeps the distance between two relaxation points within limits.
class DistanceLimitConstraint : public Behaviour {
public:
    DistanceLimitConstraint();
    ~DistanceLimitConstraint() override;

    // Parent point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> parent_point;
    // Child point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> child_point;
    // Min length (float data, 0 while null).
    DataRefDef<float, 9> min_length;
    // Max length (float data, 0 while null).
    DataRefDef<float, 9> max_length;
    // Affects parent (bool data, false while null).
    DataRefDef<bool, 5> affects_parent;
    // Affects child (bool data, false while null).
    DataRefDef<bool, 5> affects_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
