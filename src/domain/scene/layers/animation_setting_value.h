#pragma once

#include <cstddef>
#include <cstdint>

#include "domain/scene/model/access/setting_value.h"

namespace domain::scene::layers {
class Layer;
class LayersContainer;
}  // namespace domain::scene::layers

// Reading and writing Animation setting values in the key and interval tables of the owner's layer.
namespace domain::scene::model::access::setting_value {

// An Animation setting's value at frame in its owner's layer.
Setting::Value get(const SettingId& settingId, Frame frame, const Topology& topology,
                   const layers::LayersContainer& layers);
// The value at frame of the byte settingRank of the object objectRank: from the key's
// table when a key starts at frame, else from the interval containing frame.
Setting::Value get(std::uint64_t settingRank, std::uint64_t type, std::int32_t objectRank, Frame frame,
                   const layers::Layer& layer);
// Writes an Animation setting's value at frame in its owner's layer.
void set(const SettingId& settingId, Frame frame, const Topology& topology, layers::LayersContainer& layers,
         const Setting::Value& value);
// Writes byte settingRank of the object objectRank at frame: into the key's table when a
// key starts at frame, else into the interval containing frame; the object's byte vector is
// created or grown with zero bytes as needed.
void set(std::uint64_t settingRank, std::int32_t objectRank, Frame frame, layers::Layer& layer, std::byte byte);

}  // namespace domain::scene::model::access::setting_value
