#include "domain/scene/model/behaviours/dynamic.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Dynamic::Dynamic() = default;
Dynamic::~Dynamic() = default;

const Registration<Dynamic> dynamicRegistration{
    "Dynamic",
    "",
    {
        {"datas", "", &Dynamic::datas},
        {"dataNames", "", &Dynamic::dataNames},
        {"settings", "", &Dynamic::settings},
        {"settingNames", "", &Dynamic::settingNames},
        {"datasWithSameNames", "", &Dynamic::datasWithSameNames},
        {"settingsWithSameNames", "", &Dynamic::settingsWithSameNames},
        {"datasWithSameNamesReadonly", "", &Dynamic::datasWithSameNamesReadonly},
        {"settingsWithSameNamesReadonly", "", &Dynamic::settingsWithSameNamesReadonly},
        {"behaviourName", "", &Dynamic::behaviourName},
        {"behaviourDescription", "", &Dynamic::behaviourDescription},
        {"settingsWithDescriptions", "", &Dynamic::settingsWithDescriptions},
        {"settingsDescriptions", "", &Dynamic::settingsDescriptions},
        {"dataWithDescriptions", "", &Dynamic::dataWithDescriptions},
        {"dataDescriptions", "", &Dynamic::dataDescriptions},
    }};

}  // namespace domain::scene::model::behaviour
