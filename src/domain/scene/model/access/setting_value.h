#pragma once

#include <cstddef>
#include <cstdint>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/setting_value.h"

// Reading and writing setting values: Static ones in the static settings buffer (Animation ones,
// in the owner's layer, in layers/animation_setting_value.h).
namespace domain::scene::model::access::setting_value {

// A frame number of the layers.
using Frame = std::uint64_t;

// The byte of a value: bool 0 or 1, the integer as its two's-complement byte.
std::byte convert(const Setting::Value& value);
// The value of a byte: type 0 gives a bool, any other type the signed 8-bit integer.
Setting::Value convert(std::byte byte, std::uint64_t type);
// The byte of a value whose alternative must match type (bool for 0, the integer
// otherwise); std::bad_variant_access when it does not.
std::byte convert(const Setting::Value& value, std::uint64_t type);

// The setting of settingId; common::ZvkException "setting not found: {id}" when absent.
const Setting& findOrThrow(const SettingId& settingId, const Topology& topology);
// The value of byte index of buffer; std::out_of_range past its end.
Setting::Value get(std::uint64_t index, std::uint64_t type, const SettingsBuffer& buffer);
// The byte at the setting's mode rank, whatever its mode.
std::byte getRaw(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer);
// A Static setting's value from buffer.
Setting::Value get(const SettingId& settingId, const Topology& topology, const SettingsBuffer& buffer);

// Writes a Static setting's value into buffer; returns the byte's index.
std::uint64_t set(const SettingId& settingId, const Topology& topology, SettingsBuffer& buffer,
                  const Setting::Value& value);

}  // namespace domain::scene::model::access::setting_value
