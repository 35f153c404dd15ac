#pragma once

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene {

namespace layers {
struct Layers;
}
namespace model {
class Topology;
}

// Appends the source model to the target in place: objects, behaviours (shared
// copy-on-write), data and settings with their values, the animation settings kept in the
// target's layers (every source object must already sit on a target layer) and the rig
// graph. Entities keep their ids; only scene constants are matched, by name: an equal
// constant is shared, a clashing one is copied under its name followed by its id text.
// With both group ids given, the source group's nodes join the target group; otherwise
// the source root group's nodes join the target root group.
//
// Refuses, before any change, a source whose ids the target already holds:
// std::invalid_argument "merge_model: id {} is already in the target". Otherwise not
// transactional: a later failure leaves the earlier steps done (callers run in a session).
void merge_model(model::Topology& target, model::Data_value_storage& targetStatics,
                 model::Animation_frames& targetAnimation, model::SettingsBuffer& targetSettings,
                 layers::Layers& targetLayers, const model::Topology& source,
                 const model::Data_value_storage& sourceStatics, const model::Animation_frames& sourceAnimation,
                 const model::SettingsBuffer& sourceSettings, const layers::Layers& sourceLayers,
                 const hierarchy_update::GroupId& sourceGroup, const hierarchy_update::GroupId& targetGroup);

}  // namespace domain::scene
