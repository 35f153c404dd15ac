#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TriangleRelaxationFrame;

// Holds the rotation of the child frame to that of the parent frame.
class RotationConstraint : public Behaviour {
public:
    RotationConstraint();
    ~RotationConstraint() override;

    // Parent frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_frame;
    // Parent space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_space_frame;
    // Child frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_frame;
    // Child space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_space_frame;
    // Rotation offset (Rotation data, identity while null).
    DataRefDef<Rotation, 3> rotation_offset;
    // Affects parent (bool data, false while null).
    DataRefDef<bool, 5> affects_parent;
    // Affects child (bool data, false while null).
    DataRefDef<bool, 5> affects_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
