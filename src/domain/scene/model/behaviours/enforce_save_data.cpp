#include "domain/scene/model/behaviours/enforce_save_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceSaveData::EnforceSaveData() = default;
EnforceSaveData::~EnforceSaveData() = default;

namespace {

void registerEnforceSaveData() {
    rttr::registration::class_<EnforceSaveData> registration("EnforceSaveData");
    reg_class(registration, "");
    reg_property(registration, "data", "", &EnforceSaveData::data);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool enforceSaveDataRegistered = (registerEnforceSaveData(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
