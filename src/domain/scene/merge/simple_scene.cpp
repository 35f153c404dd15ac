#include "domain/scene/merge/simple_scene.h"

#include <stdexcept>

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene {

namespace hu = hierarchy_update;

SimpleScene::SimpleScene() {
    animation.emplace_back();
}

SimpleScene::~SimpleScene() = default;

void ScenesIds::merge(ScenesIds&& other) {
    groups.merge(other.groups);
    objects.merge(other.objects);
    behaviours.merge(other.behaviours);
    for (auto& [group, info] : other.group_infos) {
        GroupInfo& mine = group_infos[group];
        mine.datas.insert(info.datas.begin(), info.datas.end());
        mine.settings.insert(info.settings.begin(), info.settings.end());
        mine.regular_funcs.insert(info.regular_funcs.begin(), info.regular_funcs.end());
        mine.settings_funcs.insert(info.settings_funcs.begin(), info.settings_funcs.end());
    }
}

ScenesIds findParts(const model::Topology& topology, const common::GenericId<model::ModelObject>& object) {
    ScenesIds result;
    if (object.isNull()) return result;
    result.objects.insert(object);
    const auto [begin, end] = topology.behaviours().get<domain::index::byObjectId>().equal_range(object);
    for (auto it = begin; it != end; ++it) result.behaviours.insert((*it)->id);
    const auto& rig = topology.hierarchyUpdate();
    const auto& entries = rig.objects.get<domain::index::byId>();
    if (const auto entry = entries.find(object); entry != entries.end()) {
        result.merge(findParts(topology, entry->rootGroupId, false));
    }
    return result;
}

ScenesIds findParts(const model::Topology& topology, const hu::GroupId& group, bool recursive) {
    ScenesIds result;
    const auto& groups = topology.hierarchyUpdate().groups.get<domain::index::byId>();
    const auto found = groups.find(group);
    if (found == groups.end()) return result;
    if (!recursive) result.group_infos[group];
    for (const hu::NodeId& node : found->nodes.get<domain::index::Sequence>()) {
        if (const auto* sub = std::get_if<hu::GroupId>(&node)) {
            if (recursive) result.groups.insert(*sub);
            result.merge(findParts(topology, *sub, recursive));
        } else if (const auto* object = std::get_if<hu::ObjectId>(&node)) {
            result.merge(findParts(topology, *object));
        } else {
            result.merge(findParts(node, group));
        }
    }
    return result;
}

ScenesIds findParts(const hu::NodeId& node, const hu::GroupId& group) {
    ScenesIds result;
    GroupInfo& info = result.group_infos[group];
    if (const auto* function = std::get_if<hu::HyperedgeId>(&node)) {
        info.regular_funcs.insert(*function);
    } else if (const auto* data = std::get_if<hu::DataId>(&node)) {
        info.datas.insert(*data);
    } else if (const auto* settingFunction = std::get_if<hu::SettingFunctionId>(&node)) {
        info.settings_funcs.insert(*settingFunction);
    } else if (const auto* setting = std::get_if<hu::SettingId>(&node)) {
        info.settings.insert(*setting);
    } else {
        throw std::runtime_error("You use function only for data/setting/regular func/setting func");
    }
    return result;
}

void copyDescriptionStorage(model::descriptions::Storage& target, const model::descriptions::Storage& source) {
    target.copyFrom(source);
}

}  // namespace domain::scene
