#include "domain/scene/model/access/setting_value.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model::access::setting_value {

const Setting& findOrThrow(const SettingId& settingId, const Topology& topology) {
    if (const Setting* found = setting::find(settingId, topology)) {
        return *found;
    }
    throw common::ZvkException(fmt::format("setting not found: {}", settingId));
}

std::byte convert(const Setting::Value& value) {
    return encodeSettingValue(value);
}

Setting::Value convert(std::byte byte, std::uint64_t type) {
    return decodeSettingValue(type, byte);
}

std::byte convert(const Setting::Value& value, std::uint64_t type) {
    if (type == 0) {
        return convert(Setting::Value(std::get<bool>(value)));
    }
    return convert(Setting::Value(std::get<std::int8_t>(value)));
}

Setting::Value get(std::uint64_t index, std::uint64_t type, const SettingsBuffer& buffer) {
    return convert(buffer.at(index), type);
}

std::byte getRaw(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer) {
    return buffer.at(setting_index::get(settingId, topology));
}

Setting::Value get(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer) {
    const Setting& setting = findOrThrow(settingId, topology);
    if (setting.mode != Setting::Mode::Static) {
        throw common::ZvkException("The current value retrieval logic for settings is only for static settings");
    }
    return get(topology.settings().rank<setting_mode_rank_tag>(setting), setting.type, buffer);
}

std::uint64_t set(const SettingId& settingId, const Topology& topology, SettingsBuffer& buffer,
                  const Setting::Value& value) {
    const Setting& setting = findOrThrow(settingId, topology);
    if (setting.mode != Setting::Mode::Static) {
        throw common::ZvkException("The current value change logic for settings is only for static settings");
    }
    const auto index = topology.settings().rank<setting_mode_rank_tag>(setting);
    buffer.at(index) = convert(value);
    return index;
}

}  // namespace domain::scene::model::access::setting_value
