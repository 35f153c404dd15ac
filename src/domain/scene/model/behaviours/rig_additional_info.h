#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class BoxView;
class Joint;
class LimbDirection;
class Point;
class RigidBody;

// The counterpart of TechnicalLinks for the built rig: names the built objects that belong to a rig element.
class RigAdditionalInfo : public Behaviour {
public:
    RigAdditionalInfo();
    ~RigAdditionalInfo() override;

    // Joint (a Joint).
    BehaviourRef<Joint> joint;
    // Limb direction (a LimbDirection).
    BehaviourRef<LimbDirection> limb_direction;
    // Main point (a Point).
    BehaviourRef<Point> main_point;
    // Direction point (a Point).
    BehaviourRef<Point> direction_point;
    // Additional point (a Point).
    BehaviourRef<Point> additional_point;
    // Rigid body (a RigidBody).
    BehaviourRef<RigidBody> rigid_body;
    // Triangle.
    ObjectId triangle;
    // Additional points (Point behaviours).
    std::vector<BehaviourRef<Point>> additional_points;
    // Additional boxes (BoxView behaviours).
    std::vector<BehaviourRef<BoxView>> additional_boxes;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
