#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "domain/scene/model/setting.h"

namespace domain::scene::model {

// The static settings buffer: one byte per Static setting, at the setting's mode rank.
using SettingsBuffer = std::vector<std::byte>;

// The byte of a setting value: a bool as 0 or 1, the integer as its two's-complement byte.
std::byte encodeSettingValue(const Setting::Value& value);
// The value of a byte for setting type: type 0 reads any non-zero byte as true; any other
// type reads the signed 8-bit integer.
Setting::Value decodeSettingValue(std::uint64_t type, std::byte byte);

}  // namespace domain::scene::model
