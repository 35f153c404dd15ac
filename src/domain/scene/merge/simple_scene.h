#pragma once

#include <unordered_map>
#include <unordered_set>

#include "common/generic_id.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene {

namespace model {
class Behaviour;
}

// A self-contained piece of a scene, detached from any Scene: the clipboard's content, a
// part's cache, the intermediate of a scene import. Moved, never shared.
struct SimpleScene {
    // No entities, a rig graph with a root group "root", one empty animation frame, an
    // empty layer tree, no assets.
    SimpleScene();
    SimpleScene(SimpleScene&&) = default;
    SimpleScene& operator=(SimpleScene&&) = default;
    ~SimpleScene();

    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames animation;
    // One byte per Static setting at its static rank.
    model::SettingsBuffer settings;
    layers::Layers layers;
    assets::AssetsManager assets;
    model::descriptions::Storage descriptions;
};

// The nodes of one rig-graph group that belong to a piece.
struct GroupInfo {
    std::unordered_set<common::GenericId<model::Data>> datas;
    std::unordered_set<common::GenericId<model::Setting>> settings;
    std::unordered_set<common::GenericId<hyper_edge_id_tag>> regular_funcs;
    std::unordered_set<hierarchy_update::SettingFunctionId> settings_funcs;
};

// The ids of a piece to copy.
struct ScenesIds {
    ScenesIds() = default;
    ScenesIds(ScenesIds&&) = default;
    ScenesIds& operator=(ScenesIds&&) = default;
    ScenesIds(const ScenesIds&) = default;
    ScenesIds& operator=(const ScenesIds&) = default;
    ~ScenesIds() = default;

    // Sub-groups found by a recursive search; copied whole.
    std::unordered_set<hierarchy_update::GroupId> groups;
    std::unordered_set<common::GenericId<model::ModelObject>> objects;
    std::unordered_set<common::GenericId<model::Behaviour>> behaviours;
    // The piece's root group when the caller made it in the target simple scene; else null.
    hierarchy_update::GroupId root_group;
    // Groups holding nodes of the piece; every key but root_group is copied as a group.
    std::unordered_map<hierarchy_update::GroupId, GroupInfo> group_infos;

    // Adds other's ids (ids present here stay in other); root_group stays as it is.
    void merge(ScenesIds&& other);
};

// Old id to new id of every entity given a fresh id for a paste.
struct OldToNewIds {
    std::unordered_map<common::GenericId<model::ModelObject>, common::GenericId<model::ModelObject>> objects;
    std::unordered_map<common::GenericId<model::Behaviour>, common::GenericId<model::Behaviour>> behaviours;
    std::unordered_map<common::GenericId<model::Data>, common::GenericId<model::Data>> datas;
    std::unordered_map<common::GenericId<model::Setting>, common::GenericId<model::Setting>> settings;
    std::unordered_map<common::GenericId<hyper_edge_id_tag>, common::GenericId<hyper_edge_id_tag>> regular_funcs;
    std::unordered_map<hierarchy_update::SettingFunctionId, hierarchy_update::SettingFunctionId> settings_funcs;
    std::unordered_map<hierarchy_update::GroupId, hierarchy_update::GroupId> groups;
    std::unordered_map<Guid, Guid> folders;
    std::unordered_map<Guid, Guid> layers;
    std::unordered_map<Guid, Guid> group_attributes;
};

// What belongs to an object: itself, its behaviours and the nodes of its rig-graph update.
ScenesIds findParts(const model::Topology& topology, const common::GenericId<model::ModelObject>& object);
// What belongs to a group. recursive: sub-groups go to groups (with GroupInfo only when they
// hold nodes); otherwise every group of the subtree gets a GroupInfo and groups stays empty.
ScenesIds findParts(const model::Topology& topology, const hierarchy_update::GroupId& group, bool recursive);
// One function, data, setting function or setting node of group; any other node kind throws
// std::runtime_error "You use function only for data/setting/regular func/setting func".
ScenesIds findParts(const hierarchy_update::NodeId& node, const hierarchy_update::GroupId& group);

// The target becomes a copy of the source.
void copyDescriptionStorage(model::descriptions::Storage& target, const model::descriptions::Storage& source);

}  // namespace domain::scene
