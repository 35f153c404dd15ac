#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class ClassicChain;
class RelaxationPoint;
class TriangleRelaxationFrame;

// A switchable link to a ClassicChain.
class JacobianChain : public Behaviour {
public:
    JacobianChain();
    ~JacobianChain() override;

    // Chain (a ClassicChain).
    BehaviourRef<ClassicChain> chain;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

// A distance limit between two relaxation points.
class LimitDistanceConstraint : public Behaviour {
public:
    LimitDistanceConstraint();
    ~LimitDistanceConstraint() override;

    // Parent point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> parent_point;
    // Child point (a RelaxationPoint).
    BehaviourRef<RelaxationPoint> child_point;
    // Min length (float data, 0 while null).
    DataRefDef<float, 9> min_length;
    // Max length (float data, 0 while null).
    DataRefDef<float, 9> max_length;
    // Affected parent (bool data, false while null).
    DataRefDef<bool, 5> affected_parent;
    // Affected child (bool data, false while null).
    DataRefDef<bool, 5> affected_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

// Rotation limits between two relaxation frames, each with a space frame.
class LimitRotationConstraint : public Behaviour {
public:
    LimitRotationConstraint();
    ~LimitRotationConstraint() override;

    // Frame parent (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> frame_parent;
    // Parent space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_space_frame;
    // Frame child (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> frame_child;
    // Child space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_space_frame;
    // Min angles (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> min_angles;
    // Max angles (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> max_angles;
    // Rotation offset (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation_offset;
    // Child rotation offset (Rotation data, identity while null).
    DataRefDef<Rotation, 3> child_rotation_offset;
    // Affected parent (bool data, false while null).
    DataRefDef<bool, 5> affected_parent;
    // Affected child (bool data, false while null).
    DataRefDef<bool, 5> affected_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

// A list of relaxation frames over which twist is spread.
class TwistSpreading : public Behaviour {
public:
    TwistSpreading();
    ~TwistSpreading() override;

    // Frames (TriangleRelaxationFrame behaviours).
    std::vector<BehaviourRef<TriangleRelaxationFrame>> frames;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
