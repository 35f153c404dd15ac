#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Further transform Data of an object, as lists.
class CustomTransformData : public Behaviour {
public:
    CustomTransformData();
    ~CustomTransformData() override;

    // Further Data of the object, of any value type, kept apart as its local and its global data (data of any type).
    std::vector<DataId> local_data;
    // Further Data of the object, of any value type, kept apart as its local and its global data (data of any type).
    std::vector<DataId> global_data;
    // Global position (Vector3f data).
    std::vector<DataRef<Vector3f>> global_position;
    // Global rotation (Rotation data).
    std::vector<DataRef<Rotation>> global_rotation;
    // Global quaternion (Quaternionf data).
    std::vector<DataRef<Quaternionf>> global_quaternion;
    // Global direction (Vector3f data).
    std::vector<DataRef<Vector3f>> global_direction;
    // Local position (Vector3f data).
    std::vector<DataRef<Vector3f>> local_position;
    // Local rotation (Rotation data).
    std::vector<DataRef<Rotation>> local_rotation;
    // Local scale (Vector3f data).
    std::vector<DataRef<Vector3f>> local_scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
