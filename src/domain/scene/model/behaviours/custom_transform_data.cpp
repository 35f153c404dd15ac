#include "domain/scene/model/behaviours/custom_transform_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

CustomTransformData::CustomTransformData() = default;
CustomTransformData::~CustomTransformData() = default;

namespace {

void registerCustomTransformData() {
    rttr::registration::class_<CustomTransformData> registration("CustomTransformData");
    reg_class(registration, "");
    reg_property(registration, "local_data", "", &CustomTransformData::local_data);
    reg_property(registration, "global_data", "", &CustomTransformData::global_data);
    reg_property(registration, "global_direction", "", &CustomTransformData::global_direction);
    reg_property(registration, "global_position", "", &CustomTransformData::global_position);
    reg_property(registration, "global_rotation", "", &CustomTransformData::global_rotation);
    reg_property(registration, "global_quaternion", "", &CustomTransformData::global_quaternion);
    reg_property(registration, "local_position", "", &CustomTransformData::local_position);
    reg_property(registration, "local_rotation", "", &CustomTransformData::local_rotation);
    reg_property(registration, "local_scale", "", &CustomTransformData::local_scale);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool customTransformDataRegistered = (registerCustomTransformData(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
