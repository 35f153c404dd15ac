#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class RelaxationPoint;
class TriangleRelaxationFrame;

// A chain of relaxation frames that runs from a start relaxation point to an end relaxation point.
class ClassicChain : public Behaviour {
public:
    ClassicChain();
    ~ClassicChain() override;

    // Start point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> start_point;
    // End point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> end_point;
    // Ordered from the start point to the end point: the main point of the first frame is the chain's first joint
    // (TriangleRelaxationFrame behaviours).
    std::vector<BehaviourRef<TriangleRelaxationFrame>> frames;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
