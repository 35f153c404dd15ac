#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>

#include "common/generic_id.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::layers {
class Layer;
}
namespace domain::scene::model {
class Topology;
}

// Keeping the bytes of Animation settings in step in every key and interval of the
// owner's layer: each table holds, per object rank, one byte per Animation setting of the
// object at the setting's rank.
namespace domain::scene::model::editors_subfunctions {

// Number of Animation settings owned by the object.
std::size_t getAnimationSettingsBucketSize(const Topology& topology, const common::GenericId<ModelObject>& objectId);
// (object rank of the setting's owner, setting rank among the owner's Animation settings).
std::pair<std::int32_t, std::uint64_t> getAnimationSettingRanks(const Topology& topology, const Setting& setting);
// After setting was inserted into topology: gives the owner's vector in every table of
// layer exactly one byte per Animation setting of the owner, writing value (when given) at
// the new setting's rank (0 without a value); other new bytes are 0.
void addAnimationSettingToLayer(const Topology& topology, const Setting& setting, layers::Layer& layer,
                                const Setting::Value* value);
// Before setting is erased from topology: removes its byte from the owner's vector in every
// table of layer, dropping vectors that become empty.
void deleteAnimationSettingFromLayer(const Topology& topology, const Setting& setting, layers::Layer& layer);
// Removes the entries of the object ranks from every settings table of the layer, one pass
// per table (the objects lose all their Animation settings at once).
void eraseObjectRanksFromLayer(layers::Layer& layer, const std::unordered_set<std::int32_t>& objectRanks);

}  // namespace domain::scene::model::editors_subfunctions
