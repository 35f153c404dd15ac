#include "domain/scene/model/behaviours/preserved_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PreservedData::PreservedData() = default;
PreservedData::~PreservedData() = default;

const Registration<PreservedData> preservedDataRegistration{
    "PreservedData",
    "",
    {
        {"animation_data", "", &PreservedData::animation_data},
        {"animation_setting", "", &PreservedData::animation_setting},
        {"data_object_behaviour", "", &PreservedData::data_object_behaviour},
    }};

}  // namespace domain::scene::model::behaviour
