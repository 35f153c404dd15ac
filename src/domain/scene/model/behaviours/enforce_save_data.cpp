#include "domain/scene/model/behaviours/enforce_save_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

EnforceSaveData::EnforceSaveData() = default;
EnforceSaveData::~EnforceSaveData() = default;

const Registration<EnforceSaveData> enforceSaveDataRegistration{"EnforceSaveData",
                                                                "",
                                                                {
                                                                    {"data", "", &EnforceSaveData::data},
                                                                }};

}  // namespace domain::scene::model::behaviour
