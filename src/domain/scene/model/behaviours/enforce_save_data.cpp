#include "domain/scene/model/behaviours/enforce_save_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceSaveData::EnforceSaveData() = default;
EnforceSaveData::~EnforceSaveData() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<EnforceSaveData> registration("EnforceSaveData");
    reg_class(registration, "");
    reg_property(registration, "data", "", &EnforceSaveData::data);
}
