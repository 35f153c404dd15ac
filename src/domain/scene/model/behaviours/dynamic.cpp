#include "domain/scene/model/behaviours/dynamic.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Dynamic::Dynamic() = default;
Dynamic::~Dynamic() = default;

namespace {

void registerDynamic() {
    rttr::registration::class_<Dynamic> registration("Dynamic");
    reg_class(registration, "");
    reg_property(registration, "datas", "", &Dynamic::datas);
    reg_property(registration, "dataNames", "", &Dynamic::dataNames);
    reg_property(registration, "settings", "", &Dynamic::settings);
    reg_property(registration, "settingNames", "", &Dynamic::settingNames);
    reg_property(registration, "datasWithSameNames", "", &Dynamic::datasWithSameNames);
    reg_property(registration, "settingsWithSameNames", "", &Dynamic::settingsWithSameNames);
    reg_property(registration, "datasWithSameNamesReadonly", "", &Dynamic::datasWithSameNamesReadonly);
    reg_property(registration, "settingsWithSameNamesReadonly", "", &Dynamic::settingsWithSameNamesReadonly);
    reg_property(registration, "behaviourName", "", &Dynamic::behaviourName);
    reg_property(registration, "behaviourDescription", "", &Dynamic::behaviourDescription);
    reg_property(registration, "settingsWithDescriptions", "", &Dynamic::settingsWithDescriptions);
    reg_property(registration, "settingsDescriptions", "", &Dynamic::settingsDescriptions);
    reg_property(registration, "dataWithDescriptions", "", &Dynamic::dataWithDescriptions);
    reg_property(registration, "dataDescriptions", "", &Dynamic::dataDescriptions);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool dynamicRegistered = (registerDynamic(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
