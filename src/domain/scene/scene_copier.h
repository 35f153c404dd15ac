#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "domain/scene/merge/simple_scene.h"

namespace domain::scene {

class Scene;

// Copies the rig-graph part of a piece into target: its functions and setting functions
// (with convertible given, every copied setting function takes it), its groups and the
// connections among them, the data and settings that are nodes of its groups (with the
// constants its connections read) with their static values, their values in the first
// frameCount frames and their per-layer setting bytes, and the scene's descriptions. With
// ids.root_group set, target's group of that id (made by the caller) lists the root's nodes.
// No rollback: on an exception target is partly filled and the caller discards it.
void sceneToSimpleScene(const Scene& scene, const ScenesIds& ids, std::uint64_t frameCount, SimpleScene& target,
                        std::optional<bool> convertible);

// A self-contained copy of a piece under the scene's own ids: its objects, behaviours (shared
// copy-on-write), the layers holding its objects, a root group listing the root's own nodes
// and rootNodes, its rig graph, data, settings and values of every frame, clusters,
// descriptions and assets. An object on no layer is logged and copied without a layer.
SimpleScene copyParts(const Scene& scene, const ScenesIds& ids,
                      const std::unordered_set<hierarchy_update::NodeId, hierarchy_update::NodeIdHash>& rootNodes,
                      std::optional<bool> convertible);

// merge_model of the whole scene source (its root group into the target's root group).
void merge_model(model::Topology& target, model::Data_value_storage& targetStatics,
                 model::Animation_frames& targetAnimation, model::SettingsBuffer& targetSettings,
                 layers::Layers& targetLayers, const Scene& source);

}  // namespace domain::scene
