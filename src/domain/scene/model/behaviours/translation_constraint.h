#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TriangleRelaxationFrame;

// Holds the position of the child frame to that of the parent frame.
class TranslationConstraint : public Behaviour {
public:
    TranslationConstraint();
    ~TranslationConstraint() override;

    // Parent frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_frame;
    // Parent space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_space_frame;
    // Child frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_frame;
    // Child space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_space_frame;
    // Translation offset (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> translation_offset;
    // Affects parent (bool data, false while null).
    DataRefDef<bool, 5> affects_parent;
    // Affects child (bool data, false while null).
    DataRefDef<bool, 5> affects_child;
    // Is active (bool setting, true while null).
    SettingRefDef<bool, 1> is_active;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
