#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined behaviour: a named set of Data and Settings, each shown under a display name, some of them read-only, with optional descriptions.
class Dynamic : public Behaviour {
public:
    Dynamic();
    ~Dynamic() override;

    // Datas (data of any type).
    std::vector<DataId> datas;
    // Data names (string data).
    std::vector<DataRef<std::string>> dataNames;
    // Settings.
    std::vector<SettingId> settings;
    // Setting names (string data).
    std::vector<DataRef<std::string>> settingNames;
    // Datas with same names (data of any type).
    std::vector<DataId> datasWithSameNames;
    // Settings with same names.
    std::vector<SettingId> settingsWithSameNames;
    // Datas with same names readonly (data of any type).
    std::vector<DataId> datasWithSameNamesReadonly;
    // Settings with same names readonly.
    std::vector<SettingId> settingsWithSameNamesReadonly;
    // Refers to a string Data whose value is the behaviour's display title (string data).
    DataRef<std::string> behaviourName;
    // Behaviour description (string data).
    DataRef<std::string> behaviourDescription;
    // Settings with descriptions.
    std::vector<SettingId> settingsWithDescriptions;
    // Settings descriptions (string data).
    std::vector<DataRef<std::string>> settingsDescriptions;
    // Data with descriptions (data of any type).
    std::vector<DataId> dataWithDescriptions;
    // Data descriptions (string data).
    std::vector<DataRef<std::string>> dataDescriptions;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
