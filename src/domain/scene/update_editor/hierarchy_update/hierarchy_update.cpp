#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "logger/scoped_logger.h"

namespace domain::hierarchy_update {

namespace {
template <class Container, class Key>
const auto& findOrThrow(const Container& container, const Key& key, const char* message) {
    const auto& index = container.template get<index::byId>();
    auto found = index.find(key);
    if (found == index.end()) {
        throw std::runtime_error(fmt::format(fmt::runtime(message), key));
    }
    return *found;
}

constexpr const char* kGroupMissing = "Couldn't find Group with id {}";
}  // namespace

HierarchyUpdate HierarchyUpdate::withRootGroup(const std::string& name) {
    HierarchyUpdate update;
    update.root_group_id = GroupId(Guid::generateGuid());
    update.groups.insert(Group(name, update.root_group_id));
    return update;
}

void HierarchyUpdate::swap(HierarchyUpdate& other) {
    regular_functions.swap(other.regular_functions);
    setting_functions.swap(other.setting_functions);
    connections.swap(other.connections);
    objects.swap(other.objects);
    datas.swap(other.datas);
    settings.swap(other.settings);
    std::swap(root_group_id, other.root_group_id);
    groups.swap(other.groups);
    parentGroupIds.swap(other.parentGroupIds);
}

void HierarchyUpdate::refreshCache() {
    ParentGroupIds cache;
    cache.max_load_factor(1.0f);
    // Sized once: growing by rehashes would re-bucket every entry several times.
    std::size_t listed = 0;
    for (const Group& group : groups.get<index::Sequence>()) listed += group.nodes.size();
    cache.reserve(listed);
    for (const Group& group : groups.get<index::Sequence>()) {
        for (const NodeId& node : group.nodes.get<index::Sequence>()) {
            cache.emplace(node, group.id);
        }
    }
    parentGroupIds.swap(cache);
}

void HierarchyUpdate::clear() {
    regular_functions.clear();
    setting_functions.clear();
    connections.clear();
    groups.clear();
    objects.clear();
    datas.clear();
    settings.clear();
    root_group_id = GroupId();
    parentGroupIds.clear();
}

const RegularFunction& HierarchyUpdate::regularFunctionById(const HyperedgeId& id) const {
    return findOrThrow(regular_functions, id, "Couldn't find RegularFunction with id {}");
}
const SettingFunction& HierarchyUpdate::settingFunctionById(const SettingFunctionId& id) const {
    return findOrThrow(setting_functions, id.guid(), "Couldn't find SettingFunction with id {}");
}
const RegularData& HierarchyUpdate::regularDataById(const DataId& id) const {
    return findOrThrow(datas, id, "iterator Couldn't find RegularData with id {}");
}
const SettingData& HierarchyUpdate::settingDataById(const SettingId& id) const {
    return findOrThrow(settings, id, "iterator Couldn't find SettingData with id {}");
}
const Group& HierarchyUpdate::groupById(const GroupId& id) const {
    return findOrThrow(groups, id, kGroupMissing);
}
const Object& HierarchyUpdate::objectById(const ObjectId& id) const {
    return findOrThrow(objects, id, "Couldn't find group by Id {}");
}

GroupId HierarchyUpdate::parentGroupId(const NodeId& node) const {
    NodeId key = node;
    if (const auto* group = std::get_if<GroupId>(&node)) {
        if (auto object = objectIdIfRootUpdate(*group)) {
            key = *object;
        }
    }
    auto found = parentGroupIds.find(key);
    return found == parentGroupIds.end() ? GroupId() : found->second;
}

std::optional<ObjectId> HierarchyUpdate::objectIdIfRootUpdate(const NodeId& node) const {
    const auto* group = std::get_if<GroupId>(&node);
    if (group == nullptr) {
        return std::nullopt;
    }
    const auto& byRoot = objects.get<index::byRootGroup>();
    auto found = byRoot.find(*group);
    return found == byRoot.end() ? std::nullopt : std::optional(found->id);
}

std::vector<HierarchyUpdate::PathItem> HierarchyUpdate::getPath(const NodeId& node) const {
    std::vector<PathItem> path;
    GroupId group = parentGroupId(node);
    const auto cached = [&](const NodeId& key) {
        const auto found = parentGroupIds.find(key);
        return found == parentGroupIds.end() ? GroupId() : found->second;
    };
    // A walk longer than the group count has met a cycle of parents in a malformed graph.
    for (std::size_t steps = 0; !group.isNull() && steps <= groups.size(); ++steps) {
        if (auto object = objectIdIfRootUpdate(group)) {
            path.emplace_back(*object);
            group = cached(*object);
            if (group.isNull()) break;
        }
        path.emplace_back(group);
        group = cached(group);
    }
    return path;
}

std::vector<AttributeId> HierarchyUpdate::connectedAttributes(const AttributeId& attribute,
                                                              common::Direction direction) const {
    std::vector<AttributeId> result;
    if (direction == common::Direction::In) {
        const auto [begin, end] = connections.get<index::byDestination>().equal_range(attribute);
        for (auto it = begin; it != end; ++it) result.push_back(it->source);
    } else {
        const auto [begin, end] = connections.get<index::bySource>().equal_range(attribute);
        for (auto it = begin; it != end; ++it) result.push_back(it->destination);
    }
    return result;
}

ObjectId HierarchyUpdate::parentObjectId(const NodeId& node) const {
    const auto* own = std::get_if<GroupId>(&node);
    GroupId group = own != nullptr ? *own : parentGroupId(node);
    // A malformed graph could hold a cycle of parents; a walk longer than the group count
    // has met one.
    for (std::size_t steps = 0; !group.isNull() && steps <= groups.size(); ++steps) {
        if (auto object = objectIdIfRootUpdate(group)) {
            return *object;
        }
        group = parentGroupId(group);
    }
    return ObjectId();
}

bool HierarchyUpdate::hasParentObject(const NodeId& node) const {
    return !parentObjectId(node).isNull();
}

const Group& HierarchyUpdate::newGroup(const std::string& name, const GroupId& id) {
    return *groups.insert(Group(name, id)).first;
}

std::pair<HierarchyUpdate::ParentGroupIds::iterator, bool> HierarchyUpdate::setNodeToGroup(const GroupId& group,
                                                                                           const NodeId& node) {
    // Interface, external-property and constant nodes belong to their group implicitly; a
    // listed one could not be read back from the scene file.
    if (node.index() >= 1 && node.index() <= 4) {
        throw std::runtime_error(
            fmt::format("A node of kind {} with id {} cannot be listed in a group", node.index(), toGuid(node)));
    }
    const auto& byId = groups.get<index::byId>();
    auto found = byId.find(group);
    if (found == byId.end()) {
        throw std::runtime_error(fmt::format(kGroupMissing, group));
    }
    groups.modify(found, [&](Group& g) { g.nodes.insert(node); });
    return parentGroupIds.emplace(node, group);
}

void HierarchyUpdate::removeFromParent(const NodeId& node, GroupId parent) {
    if (parent.isNull()) {
        parent = parentGroupId(node);
        if (parent.isNull()) {
            return;
        }
    }
    const auto& byId = groups.get<index::byId>();
    auto found = byId.find(parent);
    if (found == byId.end()) {
        throw std::runtime_error(fmt::format(kGroupMissing, parent));
    }
    groups.modify(found, [&](Group& g) { g.nodes.erase(node); });
    parentGroupIds.erase(node);
}

namespace {
// Edits the record at found on a copy (the container's modify): a throwing change leaves it,
// a key collision is refused.
template <class Container, class It, class Change>
void modifyRecord(Container& container, It found, const Change& change, const char* kind) {
    if (!container.modify(found, change)) {
        throw std::runtime_error(fmt::format("Couldn't modify {}: its key is already used", kind));
    }
}

template <class Container, class Key, class Change>
void modifyById(Container& container, const Key& key, const Change& change, const char* missing, const char* kind) {
    const auto& byId = container.template get<index::byId>();
    const auto found = byId.find(key);
    if (found == byId.end()) throw std::runtime_error(fmt::format(fmt::runtime(missing), key));
    modifyRecord(container, found, change, kind);
}
}  // namespace

void HierarchyUpdate::modify(const GroupId& id, const std::function<void(Group&)>& change) {
    modifyById(groups, id, change, kGroupMissing, "Group");
}
void HierarchyUpdate::modify(const HyperedgeId& id, const std::function<void(RegularFunction&)>& change) {
    modifyById(regular_functions, id, change, "Couldn't find RegularFunction with id {}", "RegularFunction");
}
void HierarchyUpdate::modify(const SettingFunctionId& id, const std::function<void(SettingFunction&)>& change) {
    const auto& byId = setting_functions.get<index::byId>();
    const auto found = byId.find(id.guid());
    if (found == byId.end()) throw std::runtime_error(fmt::format("Couldn't find SettingFunction with id {}", id));
    modifyRecord(setting_functions, found, change, "SettingFunction");
}
void HierarchyUpdate::modify(const DataId& id, const std::function<void(RegularData&)>& change) {
    modifyById(datas, id, change, "iterator Couldn't find RegularData with id {}", "RegularData");
}
void HierarchyUpdate::modify(const SettingId& id, const std::function<void(SettingData&)>& change) {
    modifyById(settings, id, change, "iterator Couldn't find SettingData with id {}", "SettingData");
}

void HierarchyUpdate::addConnection(const Connection& connection) {
    connections.insert(connection);
}

void HierarchyUpdate::addConnections(std::vector<Connection> added) {
    for (const Connection& connection : added) connections.insert(connection);
}

void HierarchyUpdate::removeConnection(const Connection& connection) {
    const auto& byConnection = connections.get<index::byConnection>();
    if (const auto found = byConnection.find(connection); found != byConnection.end()) connections.erase(found);
}

void HierarchyUpdate::removeConnections(const std::unordered_set<Connection>& doomed) {
    // One pass: erasing one by one from the sequence would shift it once per connection.
    connections.eraseIf<index::Sequence>([&](const Connection& c) { return doomed.contains(c); });
}

void HierarchyUpdate::removeConnectionsWithAttribute(const AttributeId& attribute) {
    removeConnectionsWithAttribute(attribute, common::Direction::Out);
    removeConnectionsWithAttribute(attribute, common::Direction::In);
}

void HierarchyUpdate::removeConnectionsWithAttribute(const AttributeId& attribute, common::Direction direction) {
    if (direction == common::Direction::In) {
        const auto& byDestination = connections.get<index::byDestination>();
        for (auto it = byDestination.find(attribute); it != byDestination.end(); it = byDestination.find(attribute)) {
            connections.erase(it);
        }
    } else {
        const auto& bySource = connections.get<index::bySource>();
        for (auto it = bySource.find(attribute); it != bySource.end(); it = bySource.find(attribute)) {
            connections.erase(it);
        }
    }
}

void HierarchyUpdate::modifyConnections(std::vector<Connection> listed,
                                        const std::function<void(Connection&)>& change) {
    const auto& byConnection = connections.get<index::byConnection>();
    for (const Connection& connection : listed) {
        const auto found = byConnection.find(connection);
        if (found == byConnection.end()) {
            throw std::runtime_error(fmt::format("Couldn't find connection between {} and {}",
                                                 toGuid(connection.source), toGuid(connection.destination)));
        }
        modifyRecord(connections, found, change, "Connection");
    }
}

void HierarchyUpdate::removeConnections(const NodeId& node) {
    const Guid key = toGuid(node);
    const auto& bySource = connections.get<index::bySourceGuid>();
    for (auto it = bySource.find(key); it != bySource.end(); it = bySource.find(key)) {
        connections.erase(it);
    }
    const auto& byDestination = connections.get<index::byDestinationGuid>();
    for (auto it = byDestination.find(key); it != byDestination.end(); it = byDestination.find(key)) {
        connections.erase(it);
    }
}

void HierarchyUpdate::removeConnections(const std::unordered_set<NodeId, NodeIdHash>& nodes) {
    connections.eraseIf<index::Sequence>([&](const Connection& c) {
        return nodes.contains(toNodeId(c.source)) || nodes.contains(toNodeId(c.destination));
    });
}

void HierarchyUpdate::removeNodeAndConnections(const NodeId& node, const GroupId& parent) {
    removeConnections(node);
    removeFromParent(node, parent);
}

void HierarchyUpdate::removeRegularFunction(const HyperedgeId& id) {
    const auto& byId = regular_functions.get<index::byId>();
    const auto found = byId.find(id);
    if (found == byId.end()) throw std::runtime_error(fmt::format("Couldn't find RegularFunction with id {}", id));
    regular_functions.erase(found);
    removeConnections(NodeId(id));
    removeFromParent(id, GroupId());
}

void HierarchyUpdate::removeSettingFunction(const SettingFunctionId& id) {
    const auto& byId = setting_functions.get<index::byId>();
    const auto found = byId.find(id.guid());
    if (found == byId.end()) throw std::runtime_error(fmt::format("Couldn't find SettingFunction with id {}", id));
    setting_functions.erase(found);
    removeConnections(NodeId(id));
    removeFromParent(id, GroupId());
}

void HierarchyUpdate::removeGroupAndConnections(const GroupId& id) {
    const Group& group = groupById(id);
    std::unordered_set<NodeId, NodeIdHash> owners(group.nodes.begin(), group.nodes.end());
    owners.insert(id);
    removeConnections(owners);
    removeFromParent(id, GroupId());
    groups.erase(groups.get<index::byId>().find(id));
    std::erase_if(parentGroupIds, [&](const auto& entry) { return entry.second == id; });
}

void HierarchyUpdate::sweepGroup(const GroupId& id, Swept& swept) {
    // A group already swept counts as erased, as it would be had it gone at once.
    if (swept.groups.contains(id)) throw std::runtime_error(fmt::format(kGroupMissing, id));
    const Group& group = groupById(id);
    for (const NodeId& node : group.nodes.get<index::Sequence>()) {
        if (const auto* sub = std::get_if<GroupId>(&node)) {
            sweepGroup(*sub, swept);
        } else if (const auto* function = std::get_if<HyperedgeId>(&node)) {
            swept.functions.insert(*function);
        } else if (const auto* settingFunction = std::get_if<SettingFunctionId>(&node)) {
            swept.settingFunctions.insert(settingFunction->guid());
        }
        swept.disconnect.insert(node);
    }
    swept.groups.insert(id);
}

void HierarchyUpdate::eraseSwept(const Swept& swept) {
    // Each container in one pass: erasing one record at a time would shift its sequence once
    // per record, quadratic in the size of the removal.
    if (!swept.functions.empty()) {
        regular_functions.eraseIf<index::Sequence>(
            [&](const RegularFunction& f) { return swept.functions.contains(f.hyperedge_id); });
    }
    if (!swept.settingFunctions.empty()) {
        setting_functions.eraseIf<index::Sequence>(
            [&](const SettingFunction& f) { return swept.settingFunctions.contains(f.id); });
    }
    groups.eraseIf<index::Sequence>([&](const Group& g) { return swept.groups.contains(g.id); });
}

void HierarchyUpdate::removeObjectsGroups(const std::unordered_set<ObjectId>& objectIds) {
    std::vector<GroupId> roots;
    for (const ObjectId& object : objectIds) {
        roots.push_back(objectById(object).rootGroupId);
    }
    Swept swept;
    for (const GroupId& root : roots) {
        swept.disconnect.insert(root);
    }
    try {
        for (const GroupId& root : roots) {
            sweepGroup(root, swept);
        }
    } catch (...) {
        // What was swept before the failure stays removed.
        eraseSwept(swept);
        throw;
    }
    eraseSwept(swept);
    removeConnections(swept.disconnect);
    refreshCache();
    // One change per parent group: many objects usually share one parent, and each change
    // copies the group's node list.
    std::unordered_map<GroupId, std::unordered_set<NodeId, NodeIdHash>> byParent;
    for (const ObjectId& object : objectIds) {
        const GroupId parent = parentGroupId(NodeId(object));
        if (!parent.isNull()) byParent[parent].insert(NodeId(object));
    }
    const auto& byId = groups.get<index::byId>();
    for (const auto& [parent, nodes] : byParent) {
        auto found = byId.find(parent);
        if (found == byId.end()) {
            throw std::runtime_error(fmt::format(kGroupMissing, parent));
        }
        // One pass over the node list: erasing node by node shifts it once per object. In
        // place: the parent may list every node of the scene, and the erasure cannot throw.
        groups.modifyInPlace(found, [&](Group& g) noexcept {
            g.nodes.get<index::Sequence>().remove_if([&](const NodeId& node) { return nodes.contains(node); });
        });
        for (const NodeId& node : nodes) parentGroupIds.erase(node);
    }
}

void HierarchyUpdate::removeObjects(const std::unordered_set<ObjectId>& objectIds) {
    removeObjectsGroups(objectIds);
    objects.eraseIf<index::Sequence>([&](const Object& o) { return objectIds.contains(o.id); });
}

std::vector<NodeId> Group::deepFindNodes(const std::function<bool(const NodeId&)>& predicate,
                                         const HierarchyUpdate& update) const {
    std::vector<NodeId> result;
    std::vector<GroupId> below;
    for (const NodeId& node : nodes) {
        if (predicate(node)) result.push_back(node);
        if (const auto* group = std::get_if<GroupId>(&node)) {
            below.push_back(*group);
        } else if (const auto* object = std::get_if<ObjectId>(&node)) {
            below.push_back(update.objectById(*object).rootGroupId);
        }
    }
    for (const GroupId& group : below) {
        auto found = update.groupById(group).deepFindNodes(predicate, update);
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}

std::optional<NodeId> Group::deepFindNode(const std::function<bool(const NodeId&)>& predicate,
                                          const HierarchyUpdate& update) const {
    std::vector<GroupId> below;
    for (const NodeId& node : nodes) {
        if (predicate(node)) return node;
        if (const auto* group = std::get_if<GroupId>(&node)) {
            below.push_back(*group);
        } else if (const auto* object = std::get_if<ObjectId>(&node)) {
            below.push_back(update.objectById(*object).rootGroupId);
        }
    }
    for (const GroupId& group : below) {
        if (auto found = update.groupById(group).deepFindNode(predicate, update)) return found;
    }
    return std::nullopt;
}

bool Group::tryToFindAttribute(const Guid& attributeId, std::pair<common::Direction, Attribute>& found) const {
    if (const auto it = inputs.get<index::byId>().find(attributeId); it != inputs.get<index::byId>().end()) {
        found = {common::Direction::In, *it};
        return true;
    }
    if (const auto it = outputs.get<index::byId>().find(attributeId); it != outputs.get<index::byId>().end()) {
        found = {common::Direction::Out, *it};
        return true;
    }
    return false;
}

GroupsModifier::GroupsModifier(HierarchyUpdate& hierarchyUpdate, bool refreshCache)
    : hierarchyUpdate_(hierarchyUpdate), refreshCache_(refreshCache) {}

GroupsModifier::~GroupsModifier() {
    if (refreshCache_) {
        try {
            hierarchyUpdate_.refreshCache();
        } catch (const std::exception& e) {
            VK_LOG(Error) << "GroupsModifier: refreshing the parent cache failed: " << e.what();
        }
    }
}

void GroupsModifier::modify(const GroupId& id, const std::function<void(Group&)>& change) {
    hierarchyUpdate_.modify(id, change);
}

Groups& GroupsModifier::groups() {
    return hierarchyUpdate_.groups;
}

void GroupsModifier::merge(GroupsModifier& other) {
    auto& mine = hierarchyUpdate_.parentGroupIds;
    auto& theirs = other.hierarchyUpdate_.parentGroupIds;
    for (auto it = theirs.begin(); it != theirs.end();) {
        if (mine.emplace(it->first, it->second).second) {
            it = theirs.erase(it);
        } else {
            ++it;
        }
    }
}

void GroupsModifier::set(const GroupId& group, const std::vector<NodeId>& nodes) {
    for (const NodeId& node : nodes) {
        hierarchyUpdate_.parentGroupIds.insert_or_assign(node, group);
    }
}

}  // namespace domain::hierarchy_update
