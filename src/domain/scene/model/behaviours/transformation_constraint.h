#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class TriangleRelaxationFrame;

// Drives one transform channel of the child frame (translation or rotation, per axis) from a channel of the parent
// frame through linear range mappings.
class TransformationConstraint : public Behaviour {
public:
    TransformationConstraint();
    ~TransformationConstraint() override;

    // Parent transform type (int data, 0 while null).
    DataRefDef<int, 7> parent_transform_type;
    // Parent frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_frame;
    // Parent space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> parent_space_frame;
    // Extrapolate (bool data, false while null).
    DataRefDef<bool, 5> extrapolate;
    // Source range min (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> source_range_min;
    // Source range max (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> source_range_max;
    // Child transform type (int data, 0 while null).
    DataRefDef<int, 7> child_transform_type;
    // Child frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_frame;
    // Child space frame (a TriangleRelaxationFrame).
    BehaviourRef<TriangleRelaxationFrame> child_space_frame;
    // X source axis (int data, 0 while null).
    DataRefDef<int, 7> x_source_axis;
    // Y source axis (int data, 0 while null).
    DataRefDef<int, 7> y_source_axis;
    // Z source axis (int data, 0 while null).
    DataRefDef<int, 7> z_source_axis;
    // Target range min (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> target_range_min;
    // Target range max (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> target_range_max;
    // Translation offset (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> translation_offset;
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
