#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// A user-defined behaviour: a named set of Data and Settings, each shown under a display name, some of them read-only,
// with optional descriptions.
class Dynamic : public Behaviour {
public:
    Dynamic();
    ~Dynamic() override;

    // Data shown under the names of dataNames (data of any type).
    std::vector<DataId> datas;
    // String data naming the entry of datas at the same position (string data).
    std::vector<DataRef<std::string>> dataNames;
    // Settings shown under the names of settingNames.
    std::vector<SettingId> settings;
    // String data naming the entry of settings at the same position (string data).
    std::vector<DataRef<std::string>> settingNames;
    // Data shown under their own names (data of any type).
    std::vector<DataId> datasWithSameNames;
    // Settings shown under their own names.
    std::vector<SettingId> settingsWithSameNames;
    // Data shown read-only under their own names (data of any type).
    std::vector<DataId> datasWithSameNamesReadonly;
    // Settings shown read-only under their own names.
    std::vector<SettingId> settingsWithSameNamesReadonly;
    // String data holding the behaviour's display title; the type name while null (string data).
    DataRef<std::string> behaviourName;
    // String data describing the behaviour as a whole (string data).
    DataRef<std::string> behaviourDescription;
    // Settings that have a description, keyed to settingsDescriptions by position.
    std::vector<SettingId> settingsWithDescriptions;
    // Static string data describing the setting at the same position of settingsWithDescriptions (string data).
    std::vector<DataRef<std::string>> settingsDescriptions;
    // Data that have a description, keyed to dataDescriptions by position (data of any type).
    std::vector<DataId> dataWithDescriptions;
    // Static string data describing the data at the same position of dataWithDescriptions (string data).
    std::vector<DataRef<std::string>> dataDescriptions;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
