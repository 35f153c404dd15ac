#include "domain/scene/model/behaviours/preserved_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PreservedData::PreservedData() = default;
PreservedData::~PreservedData() = default;

namespace {

void registerPreservedData() {
    rttr::registration::class_<PreservedData> registration("PreservedData");
    reg_class(registration, "");
    reg_property(registration, "animation_data", "", &PreservedData::animation_data);
    reg_property(registration, "animation_setting", "", &PreservedData::animation_setting);
    reg_property(registration, "data_object_behaviour", "", &PreservedData::data_object_behaviour);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool preservedDataRegistered = (registerPreservedData(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
