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
    // Data Names (string data).
    std::vector<DataRef<std::string>> dataNames;
    // Settings.
    std::vector<SettingId> settings;
    // Setting Names (string data).
    std::vector<DataRef<std::string>> settingNames;
    // Datas With Same Names (data of any type).
    std::vector<DataId> datasWithSameNames;
    // Settings With Same Names.
    std::vector<SettingId> settingsWithSameNames;
    // Datas With Same Names Readonly (data of any type).
    std::vector<DataId> datasWithSameNamesReadonly;
    // Settings With Same Names Readonly.
    std::vector<SettingId> settingsWithSameNamesReadonly;
    // Behaviour Name (string data).
    DataRef<std::string> behaviourName;
    // Behaviour Description (string data).
    DataRef<std::string> behaviourDescription;
    // Settings With Descriptions.
    std::vector<SettingId> settingsWithDescriptions;
    // Settings Descriptions (string data).
    std::vector<DataRef<std::string>> settingsDescriptions;
    // Data With Descriptions (data of any type).
    std::vector<DataId> dataWithDescriptions;
    // Data Descriptions (string data).
    std::vector<DataRef<std::string>> dataDescriptions;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
