#include "domain/scene/parts/parts.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/part_scene.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_copier.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::parts {

namespace {
namespace hu = hierarchy_update;
using ObjectId = common::GenericId<model::ModelObject>;
using PartScene = model::behaviour::PartScene;

const PartScene& partSceneOf(const ObjectId& object, const model::Topology& topology) {
    const PartScene* found = model::access::findBehaviour<PartScene>(object, topology);
    if (found == nullptr) {
        throw std::runtime_error(
            fmt::format("Object with id {} doesn't have a behaviour with type {}", object, "PartScene"));
    }
    return *found;
}

// Moves nodes out of the target's root group into targetGroup.
void moveIntoGroup(hu::HierarchyUpdate& rig, const std::vector<hu::NodeId>& nodes, const hu::GroupId& targetGroup) {
    hu::GroupsModifier modifier(rig, true);
    const std::unordered_set<hu::NodeId, hu::NodeIdHash> moved(nodes.begin(), nodes.end());
    modifier.modify(rig.root_group_id, [&](hu::Group& g) {
        g.nodes.get<domain::index::Sequence>().remove_if([&](const hu::NodeId& node) { return moved.contains(node); });
    });
    modifier.modify(targetGroup, [&](hu::Group& g) {
        for (const hu::NodeId& node : nodes) g.nodes.insert(node);
    });
}
}  // namespace

const std::unordered_map<Type, std::string>& typeNames() {
    static const std::unordered_map<Type, std::string> names{{Type::UpdateGroup, "UpdateGroup"},
                                                             {Type::Object, "Object"},
                                                             {Type::ObjectGroup, "ObjectGroup"},
                                                             {Type::SelectedObjects, "SelectedObjects"}};
    return names;
}

PartCache::~PartCache() = default;
NodeGroupCache::~NodeGroupCache() = default;
ObjectsCache::~ObjectsCache() = default;

hu::GroupId getGroupsContainer(const ObjectId& partObject, const model::Topology& topology) {
    const hu::HierarchyUpdate& rig = topology.hierarchyUpdate();
    const hu::Group& root = rig.groupById(rig.objectById(partObject).rootGroupId);
    for (const hu::NodeId& node : root.nodes.get<domain::index::Sequence>()) {
        const auto* sub = std::get_if<hu::GroupId>(&node);
        if (sub != nullptr && rig.groupById(*sub).name == "groups container") return *sub;
    }
    throw std::runtime_error(fmt::format("The part object {} does not comprise a groups container", partObject));
}

std::shared_ptr<NodeGroupCache> getCacheForGroupContainer(const Scene& scene, const ObjectId& partObject) {
    auto cache = std::make_shared<NodeGroupCache>();
    const model::Topology& topology = scene.getTopology();
    cache->group = getGroupsContainer(partObject, topology);
    cache->ids = findParts(topology, cache->group, false);
    cache->ids.root_group = cache->group;
    cache->scene.topology.hierarchyUpdate().newGroup(topology.hierarchyUpdate().groupById(cache->group).name,
                                                     cache->group);
    sceneToSimpleScene(scene, cache->ids, 1, cache->scene, true);
    return cache;
}

std::shared_ptr<PartCache> getCaheForObjectContainer(const Scene& scene, const ObjectId& partObject) {
    const ScenesIds ids = findParts(scene.getTopology(), partObject);
    auto cache = std::make_shared<PartCache>();
    cache->scene = copyParts(scene, ids, {hu::NodeId(partObject)}, std::nullopt);
    return cache;
}

std::shared_ptr<ObjectsCache> getCaheForObjectsContainer(const Scene& scene, const ObjectId& partObject) {
    auto cache = std::make_shared<ObjectsCache>();
    const model::Topology& topology = scene.getTopology();
    const PartScene& part = partSceneOf(partObject, topology);
    cache->objects = part.objects;
    for (const Guid& group : part.object_groups) cache->object_groups.emplace_back(group);
    ScenesIds ids;
    ids.groups.insert(cache->object_groups.begin(), cache->object_groups.end());
    for (const ObjectId& object : cache->objects) ids.merge(findParts(topology, object));
    for (const hu::GroupId& group : cache->object_groups) ids.merge(findParts(topology, group, true));
    std::unordered_set<hu::NodeId, hu::NodeIdHash> chosen;
    for (const ObjectId& object : cache->objects) chosen.insert(object);
    for (const hu::GroupId& group : cache->object_groups) chosen.insert(group);
    cache->scene = copyParts(scene, ids, chosen, std::nullopt);
    return cache;
}

std::shared_ptr<ObjectsCache> getCaheForSelectedObjectsContainer(const Scene& scene, const ObjectId& partObject) {
    auto cache = std::make_shared<ObjectsCache>();
    const model::Topology& topology = scene.getTopology();
    const PartScene& part = partSceneOf(partObject, topology);
    ScenesIds ids;
    for (const Guid& group : part.object_groups) ids.groups.emplace(group);
    for (const ObjectId& object : part.objects) ids.merge(findParts(topology, object));
    std::unordered_set<hu::NodeId, hu::NodeIdHash> chosen;
    const hu::HierarchyUpdate& rig = topology.hierarchyUpdate();
    for (const hu::NodeId& node : rig.groupById(rig.root_group_id).nodes.get<domain::index::Sequence>()) {
        if (const auto* group = std::get_if<hu::GroupId>(&node); group != nullptr && ids.groups.contains(*group)) {
            chosen.insert(node);
        } else if (const auto* object = std::get_if<hu::ObjectId>(&node);
                   object != nullptr && ids.objects.contains(*object)) {
            chosen.insert(node);
            cache->objects.push_back(*object);
        }
    }
    cache->scene = copyParts(scene, ids, chosen, std::nullopt);
    return cache;
}

PastedNodes insertAsUpdateGroupPart(const NodeGroupCache& cache, const hu::GroupId& targetGroup,
                                    const PasteTarget& target) {
    return pasteUpdateNodes(target, targetGroup, cache.group, cache.ids, cache.scene);
}

ObjectId insertAsObjectPart(const PartCache& cache, ObjectId partObject, const hu::GroupId& targetGroup,
                            const PasteTarget& target, assets::AssetsManager& assets,
                            const layers::Selector* selector) {
    const OldToNewIds ids = pasteToSelectedLayer(target, assets, cache.scene, selector);
    const ObjectId renewed = ids.objects.at(partObject);
    hu::HierarchyUpdate& rig = target.topology.hierarchyUpdate();
    rig.removeFromParent(renewed, hu::GroupId());
    rig.setNodeToGroup(targetGroup, renewed);
    const PartScene& part = partSceneOf(renewed, target.topology);
    const auto partType = common::GenericId<model::Data>(part.part_type);
    const auto behaviourId = part.id;
    model::DataEditor(target.topology, target.statics, target.animation, target.settings, &target.descriptions,
                      &target.layers.layers)
        .deleteData(partType, false);
    auto& behaviours = target.topology.behaviours();
    behaviours.erase(behaviours.get<domain::index::byId>().find(behaviourId));
    return renewed;
}

std::pair<std::unordered_set<ObjectId>, std::unordered_set<hu::GroupId>> insertAsObjectsPart(
    const ObjectsCache& cache, const hu::GroupId& targetGroup, const PasteTarget& target, assets::AssetsManager& assets,
    const layers::Selector* selector) {
    const OldToNewIds ids = pasteToSelectedLayer(target, assets, cache.scene, selector);
    std::pair<std::unordered_set<ObjectId>, std::unordered_set<hu::GroupId>> result;
    std::vector<hu::NodeId> moved;
    for (const ObjectId& object : cache.objects) {
        const ObjectId renewed = ids.objects.at(object);
        if (result.first.insert(renewed).second) moved.emplace_back(renewed);
    }
    for (const hu::GroupId& group : cache.object_groups) {
        const hu::GroupId renewed = ids.groups.at(group);
        if (result.second.insert(renewed).second) moved.emplace_back(renewed);
    }
    moveIntoGroup(target.topology.hierarchyUpdate(), moved, targetGroup);
    return result;
}

std::unordered_set<ObjectId> insertAsSelectedObjectsPart(const ObjectsCache& cache, const hu::GroupId& targetGroup,
                                                         const PasteTarget& target, assets::AssetsManager& assets,
                                                         const layers::Selector* selector) {
    const OldToNewIds ids = pasteToSelectedLayer(target, assets, cache.scene, selector);
    std::unordered_set<ObjectId> result;
    std::vector<hu::NodeId> moved;
    for (const ObjectId& object : cache.objects) {
        const ObjectId renewed = ids.objects.at(object);
        if (result.insert(renewed).second) moved.emplace_back(renewed);
    }
    moveIntoGroup(target.topology.hierarchyUpdate(), moved, targetGroup);
    return result;
}

}  // namespace domain::scene::parts
