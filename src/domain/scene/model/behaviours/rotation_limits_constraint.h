#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TriangleRelaxationFrame;

// Limits the rotation of the child frame relative to the parent frame, per Euler angle.
class RotationLimitsConstraint : public Behaviour {
public:
    RotationLimitsConstraint();
    ~RotationLimitsConstraint() override;

    // Parent frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_frame;
    // Parent space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_space_frame;
    // Child frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_frame;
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
    // Affects parent (bool data, false while null).
    DataRefDef<bool, 5> affects_parent;
    // Affects child (bool data, false while null).
    DataRefDef<bool, 5> affects_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
