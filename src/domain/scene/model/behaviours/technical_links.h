#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Joint;
class ProtoBox;
class ProtoInnerUnionBehaviour;
class ProtoPoint;
class RigidBodyView;

// Carried by a rig element object; names the prototype and technical objects that belong to the element.
class TechnicalLinks : public Behaviour {
public:
    TechnicalLinks();
    ~TechnicalLinks() override;

    // Joint (a Joint).
    BehaviourRef<Joint> joint;
    // Main direction joint (a Joint).
    BehaviourRef<Joint> main_direction_joint;
    // Inner (a ProtoInnerUnionBehaviour).
    BehaviourRef<ProtoInnerUnionBehaviour> inner;
    // Box (a ProtoBox).
    BehaviourRef<ProtoBox> box;
    // Rigid body (a RigidBodyView).
    BehaviourRef<RigidBodyView> rigid_body;
    // Direction point (a ProtoPoint).
    BehaviourRef<ProtoPoint> direction_point;
    // Additional point (a ProtoPoint).
    BehaviourRef<ProtoPoint> additional_point;
    // User additional point (a ProtoPoint).
    BehaviourRef<ProtoPoint> user_additional_point;
    // Additional joint (a Joint).
    BehaviourRef<Joint> additional_joint;
    // End finger.
    ObjectId end_finger;
    // Manual points (ProtoPoint behaviours).
    std::vector<BehaviourRef<ProtoPoint>> manual_points;
    // Additional boxes (ProtoBox behaviours).
    std::vector<BehaviourRef<ProtoBox>> additional_boxes;
    // Additional parent (a Joint).
    BehaviourRef<Joint> additional_parent;
    // Custom point rotation (a Joint).
    BehaviourRef<Joint> custom_point_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
