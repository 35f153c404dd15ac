#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/scene/model/detail/indexed_container.h"
#include "domain/scene/update_editor/hierarchy_update/elements.h"

namespace domain::hierarchy_update {

namespace detail {
using scene::model::detail::indexed_container;
using scene::model::detail::notifier_position;

template <class Record, class Key, Key Record::*Member, class Hash = std::hash<Key>>
using by_id_and_sequence =
    mi::indexed_by<mi::hashed_unique<mi::tag<index::byId>, mi::member<Record, Key, Member>, Hash>,
                   mi::random_access<mi::tag<index::Sequence>>>;
using Hypergraph_edge = scene::model::Update_description::Hypergraph_edge;
using connection_indices = mi::indexed_by<
    mi::hashed_non_unique<mi::tag<index::bySource>, mi::member<Connection, AttributeId, &Connection::source>,
                          AttributeIdHash>,
    mi::hashed_non_unique<mi::tag<index::byDestination>, mi::member<Connection, AttributeId, &Connection::destination>,
                          AttributeIdHash>,
    mi::hashed_non_unique<mi::tag<index::bySourceGuid>, mi::global_fun<const Connection&, Guid, &sourceGuid>,
                          std::hash<Guid>>,
    mi::hashed_non_unique<mi::tag<index::byDestinationGuid>, mi::global_fun<const Connection&, Guid, &destinationGuid>,
                          std::hash<Guid>>,
    mi::hashed_non_unique<mi::tag<index::byDestinationType>,
                          mi::global_fun<const Connection&, std::type_index, &destinationTypeIndex>>,
    mi::hashed_unique<mi::tag<index::byConnection>, mi::identity<Connection>, ConnectionHash>,
    mi::random_access<mi::tag<index::Sequence>>>;
using object_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<Object, ObjectId, &Object::id>, std::hash<ObjectId>>,
    mi::hashed_unique<mi::tag<index::byRootGroup>, mi::member<Object, GroupId, &Object::rootGroupId>,
                      std::hash<GroupId>>,
    mi::random_access<mi::tag<index::Sequence>>>;
using data_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<scene::model::Data, DataId, &scene::model::Data::id>,
                      std::hash<DataId>>,
    mi::random_access<mi::tag<index::Sequence>>>;
using setting_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<scene::model::Setting, SettingId, &scene::model::Setting::id>,
                      std::hash<SettingId>>,
    mi::random_access<mi::tag<index::Sequence>>>;
}  // namespace detail

// Every container of the rig graph notifies last, after its other indices.
class RegularFunctions
    : public detail::indexed_container<
          RegularFunction,
          detail::by_id_and_sequence<detail::Hypergraph_edge, HyperedgeId, &detail::Hypergraph_edge::hyperedge_id>,
          detail::notifier_position::last, 1> {};
class SettingFunctions
    : public detail::indexed_container<SettingFunction,
                                       detail::by_id_and_sequence<SettingFunction, Guid, &SettingFunction::id>,
                                       detail::notifier_position::last, 1> {};
class Connections
    : public detail::indexed_container<Connection, detail::connection_indices, detail::notifier_position::last, 6> {};
class Objects : public detail::indexed_container<Object, detail::object_indices, detail::notifier_position::last, 2> {};
class RegularDatas
    : public detail::indexed_container<RegularData, detail::data_indices, detail::notifier_position::last, 1> {};
class SettingDatas
    : public detail::indexed_container<SettingData, detail::setting_indices, detail::notifier_position::last, 1> {};
class Groups : public detail::indexed_container<Group, detail::by_id_and_sequence<Group, GroupId, &Group::id>,
                                                detail::notifier_position::last, 1> {};

// The stored, editable rig graph of one scene.
class HierarchyUpdate {
public:
    // Node to the group whose nodes list it.
    using ParentGroupIds = std::unordered_map<NodeId, GroupId, NodeIdHash>;

    // An empty graph without a root group.
    HierarchyUpdate() = default;
    HierarchyUpdate(const HierarchyUpdate&) = default;
    HierarchyUpdate(HierarchyUpdate&&) = default;
    HierarchyUpdate& operator=(const HierarchyUpdate&) = default;
    HierarchyUpdate& operator=(HierarchyUpdate&&) = default;

    // A graph whose only group is a new root group named name.
    static HierarchyUpdate withRootGroup(const std::string& name);

    RegularFunctions regular_functions;
    SettingFunctions setting_functions;
    Connections connections;
    Objects objects;
    RegularDatas datas;
    SettingDatas settings;
    // Root group of the whole graph; null in an empty graph.
    GroupId root_group_id;
    Groups groups;
    // Cache: node to its parent group, rebuilt by refreshCache.
    ParentGroupIds parentGroupIds;

    // Exchanges every container (each side notifying as a container swap does), the root
    // group and the node-to-parent cache with other.
    void swap(HierarchyUpdate& other);

    // Rebuilds the node-to-parent cache from the groups (the first group listing a node wins).
    void refreshCache();
    // Empties every container and the cache without notifications.
    void clear();

    // Throwing lookups: std::runtime_error naming the missing id.
    const RegularFunction& regularFunctionById(const HyperedgeId& id) const;
    const SettingFunction& settingFunctionById(const SettingFunctionId& id) const;
    const RegularData& regularDataById(const DataId& id) const;
    const SettingData& settingDataById(const SettingId& id) const;
    const Group& groupById(const GroupId& id) const;
    const Object& objectById(const ObjectId& id) const;

    // The group that holds node (an object's root group answers for its object node).
    GroupId parentGroupId(const NodeId& node) const;
    // The object whose root group node is, if any.
    std::optional<ObjectId> objectIdIfRootUpdate(const NodeId& node) const;
    // The nearest object whose update contains node; null when none.
    ObjectId parentObjectId(const NodeId& node) const;
    // Whether parentObjectId(node) is not null.
    bool hasParentObject(const NodeId& node) const;
    // The attributes joined to attribute: for In the sources of the connections into it, for
    // any other direction the destinations of the connections out of it.
    std::vector<AttributeId> connectedAttributes(const AttributeId& attribute, common::Direction direction) const;

    // One container on the path of a node: a group, or the object whose root group it is.
    using PathItem = std::variant<GroupId, ObjectId>;
    // The containers of node from its parent upwards, nearest first; an object's root group
    // appears as its object step, followed by the group that holds the object node.
    std::vector<PathItem> getPath(const NodeId& node) const;

    // Inserts an empty group unless one with id exists; returns the stored group.
    const Group& newGroup(const std::string& name, const GroupId& id);
    // Lists node in group and records the group as its parent when it has none yet.
    // Returns the cache entry and whether it was new.
    std::pair<ParentGroupIds::iterator, bool> setNodeToGroup(const GroupId& group, const NodeId& node);
    // Takes node out of parent (found from the cache when null) and out of the cache.
    void removeFromParent(const NodeId& node, GroupId parent);
    // In-place edits of one stored record, made on a copy: a throwing change leaves the record
    // as it was, and a change that takes a key already used by another record is refused with
    // std::runtime_error, the record kept. A missing record throws like its lookup. Editing a
    // group's nodes does not update the parent cache.
    void modify(const GroupId& id, const std::function<void(Group&)>& change);
    void modify(const HyperedgeId& id, const std::function<void(RegularFunction&)>& change);
    void modify(const SettingFunctionId& id, const std::function<void(SettingFunction&)>& change);
    void modify(const DataId& id, const std::function<void(RegularData&)>& change);
    void modify(const SettingId& id, const std::function<void(SettingData&)>& change);

    // Appends connection unless an equal one is stored.
    void addConnection(const Connection& connection);
    // addConnection of each, in order.
    void addConnections(std::vector<Connection> connections);
    // Erases the equal stored connection, if any.
    void removeConnection(const Connection& connection);
    // Erases every stored connection that is in the set; the others keep their order.
    void removeConnections(const std::unordered_set<Connection>& doomed);
    // Erases the connections whose source, then those whose destination, is attribute.
    void removeConnectionsWithAttribute(const AttributeId& attribute);
    // In: the connections whose destination is attribute; any other direction: whose source is.
    void removeConnectionsWithAttribute(const AttributeId& attribute, common::Direction direction);
    // Edits each listed stored connection in order, like modify of a record; a connection not
    // stored throws "Couldn't find connection between {} and {}" (the earlier ones stay edited).
    void modifyConnections(std::vector<Connection> listed, const std::function<void(Connection&)>& change);
    // Erases every connection one of whose ends has node's key Guid.
    void removeConnections(const NodeId& node);
    // Erases every connection one of whose owners is in nodes.
    void removeConnections(const std::unordered_set<NodeId, NodeIdHash>& nodes);
    // removeConnections(node), then removeFromParent(node, parent).
    void removeNodeAndConnections(const NodeId& node, const GroupId& parent);
    // Erases the function, every connection of its key Guid and its place in its parent.
    void removeRegularFunction(const HyperedgeId& id);
    void removeSettingFunction(const SettingFunctionId& id);
    // Erases the group, the connections of its ports and of the nodes directly inside it, its
    // place in its parent and every cache entry naming it; its nodes stay, without parent.
    void removeGroupAndConnections(const GroupId& id);

    // Removes the objects' root groups with every nested group, their functions and every
    // connection touching them; detaches the object nodes from their parents.
    void removeObjectsGroups(const std::unordered_set<ObjectId>& objectIds);
    // removeObjectsGroups, then erases the objects' records.
    void removeObjects(const std::unordered_set<ObjectId>& objectIds);

private:
    // What a removal of object updates takes away, erased in one pass per container.
    struct Swept {
        std::unordered_set<NodeId, NodeIdHash> disconnect;
        std::unordered_set<HyperedgeId> functions;
        std::unordered_set<Guid> settingFunctions;
        std::unordered_set<GroupId> groups;
    };
    void sweepGroup(const GroupId& id, Swept& swept);
    void eraseSwept(const Swept& swept);
};

// Batch editor of groups; with refresh set, rebuilds the parent cache when destroyed.
class GroupsModifier {
public:
    GroupsModifier(HierarchyUpdate& hierarchyUpdate, bool refreshCache);
    ~GroupsModifier();
    GroupsModifier(const GroupsModifier&) = delete;
    GroupsModifier& operator=(const GroupsModifier&) = delete;

    // Edits a stored group in place.
    void modify(const GroupId& id, const std::function<void(Group&)>& change);
    // The graph's groups container, for inserting and erasing groups directly.
    Groups& groups();
    // Moves the other graph's cache entries whose nodes have none here into this cache.
    void merge(GroupsModifier& other);
    // Sets the cache entries of nodes to group.
    void set(const GroupId& group, const std::vector<NodeId>& nodes);

private:
    HierarchyUpdate& hierarchyUpdate_;
    bool refreshCache_;
};

}  // namespace domain::hierarchy_update
