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

    // Name further objects of the element, as their names say; no reader in the system uses them (a Joint).
    BehaviourRef<Joint> joint;
    // Name further objects of the element, as their names say; no reader in the system uses them (a Joint).
    BehaviourRef<Joint> main_direction_joint;
    // Name further objects of the element, as their names say; no reader in the system uses them (a
    // ProtoInnerUnionBehaviour).
    BehaviourRef<ProtoInnerUnionBehaviour> inner;
    // Name further objects of the element, as their names say; no reader in the system uses them (a ProtoBox).
    BehaviourRef<ProtoBox> box;
    // Name further objects of the element, as their names say; no reader in the system uses them (a RigidBodyView).
    BehaviourRef<RigidBodyView> rigid_body;
    // The element's direction point, additional point and further points (prototype points) (a ProtoPoint).
    BehaviourRef<ProtoPoint> direction_point;
    // The element's direction point, additional point and further points (prototype points) (a ProtoPoint).
    BehaviourRef<ProtoPoint> additional_point;
    // Name further objects of the element, as their names say; no reader in the system uses them (a ProtoPoint).
    BehaviourRef<ProtoPoint> user_additional_point;
    // Additional joint (a Joint).
    BehaviourRef<Joint> additional_joint;
    // Name further objects of the element, as their names say; no reader in the system uses them.
    ObjectId end_finger;
    // The element's direction point, additional point and further points (prototype points) (ProtoPoint behaviours).
    std::vector<BehaviourRef<ProtoPoint>> manual_points;
    // Name further objects of the element, as their names say; no reader in the system uses them (ProtoBox behaviours).
    std::vector<BehaviourRef<ProtoBox>> additional_boxes;
    // Name further objects of the element, as their names say; no reader in the system uses them (a Joint).
    BehaviourRef<Joint> additional_parent;
    // Name further objects of the element, as their names say; no reader in the system uses them (a Joint).
    BehaviourRef<Joint> custom_point_rotation;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
