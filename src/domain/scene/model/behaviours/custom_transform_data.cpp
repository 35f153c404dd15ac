#include "domain/scene/model/behaviours/custom_transform_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomTransformData::CustomTransformData() = default;
CustomTransformData::~CustomTransformData() = default;

const Registration<CustomTransformData> customTransformDataRegistration{
    "CustomTransformData",
    "",
    {
        {"local_data", "", &CustomTransformData::local_data},
        {"global_data", "", &CustomTransformData::global_data},
        {"global_direction", "", &CustomTransformData::global_direction},
        {"global_position", "", &CustomTransformData::global_position},
        {"global_rotation", "", &CustomTransformData::global_rotation},
        {"global_quaternion", "", &CustomTransformData::global_quaternion},
        {"local_position", "", &CustomTransformData::local_position},
        {"local_rotation", "", &CustomTransformData::local_rotation},
        {"local_scale", "", &CustomTransformData::local_scale},
    }};

}  // namespace domain::scene::model::behaviour
