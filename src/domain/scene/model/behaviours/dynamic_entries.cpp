#include "domain/scene/model/behaviours/dynamic_entries.h"

#include <algorithm>

namespace domain::scene::model::behaviour {

namespace {

// Parallel lists may differ in length: a key without a name gets a null name.
template <typename Id, typename Keys>
std::vector<DynamicNamedEntry<Id>> pairWithNames(const Keys& keys, const std::vector<DataRef<std::string>>& names) {
    std::vector<DynamicNamedEntry<Id>> entries;
    entries.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        entries.push_back({keys[i], i < names.size() ? names[i] : DataRef<std::string>{}});
    }
    return entries;
}

template <typename Id, typename Keys>
DataRef<std::string> firstDescription(const Keys& keys, const std::vector<DataRef<std::string>>& descriptions,
                                      const Id& id) {
    const auto count = std::min(keys.size(), descriptions.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] == id) return descriptions[i];
    }
    return {};
}

}  // namespace

std::vector<DynamicNamedEntry<DataId>> namedDatas(const Dynamic& dynamic) {
    return pairWithNames<DataId>(dynamic.datas, dynamic.dataNames);
}

std::vector<DynamicNamedEntry<SettingId>> namedSettings(const Dynamic& dynamic) {
    return pairWithNames<SettingId>(dynamic.settings, dynamic.settingNames);
}

DataRef<std::string> descriptionOf(const Dynamic& dynamic, const DataId& id) {
    return firstDescription(dynamic.dataWithDescriptions, dynamic.dataDescriptions, id);
}

DataRef<std::string> descriptionOf(const Dynamic& dynamic, const SettingId& id) {
    return firstDescription(dynamic.settingsWithDescriptions, dynamic.settingsDescriptions, id);
}

}  // namespace domain::scene::model::behaviour
