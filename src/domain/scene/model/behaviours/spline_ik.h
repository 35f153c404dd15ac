#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Joint;
class Point;

// A spline IK: the joints that a spline drives and the points that shape it.
class SplineIk : public Behaviour {
public:
    SplineIk();
    ~SplineIk() override;

    // Joints (Joint behaviours).
    std::vector<BehaviourRef<Joint>> joints;
    // Points (Point behaviours).
    std::vector<BehaviourRef<Point>> points;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
