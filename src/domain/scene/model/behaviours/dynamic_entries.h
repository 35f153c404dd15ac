#pragma once

#include <vector>

#include "domain/scene/model/behaviours/dynamic.h"

namespace domain::scene::model::behaviour {

// One listed data or setting of a Dynamic with the string data that names it.
template <typename Id>
struct DynamicNamedEntry {
    // The listed data or setting; may be null.
    Id id;
    // The string data whose value labels the entry; null when the names list has no
    // entry at this position, which reads as an empty label.
    DataRef<std::string> name;
};

// The entries of datas, each paired with the entry of dataNames at its position.
std::vector<DynamicNamedEntry<DataId>> namedDatas(const Dynamic& dynamic);

// The entries of settings, each paired with the entry of settingNames at its position.
std::vector<DynamicNamedEntry<SettingId>> namedSettings(const Dynamic& dynamic);

// The description data of a data: the entry of dataDescriptions at the first position
// of dataWithDescriptions holding the id, within the shorter list; null when none.
DataRef<std::string> descriptionOf(const Dynamic& dynamic, const DataId& id);

// The description data of a setting, found the same way in the setting lists.
DataRef<std::string> descriptionOf(const Dynamic& dynamic, const SettingId& id);

}  // namespace domain::scene::model::behaviour
