#include "domain/scene/update_editor/hierarchy_update/close_output_connections.h"

#include <vector>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::hierarchy_update {

namespace {
struct AttributeSet {
    std::unordered_set<AttributeId, AttributeIdHash> items;
    bool add(const AttributeId& attribute) { return items.insert(attribute).second; }
};

// The groups of the objects and every group nested in them.
std::unordered_set<GroupId> insideGroups(const HierarchyUpdate& rig, const std::unordered_set<ObjectId>& objectIds) {
    std::unordered_set<GroupId> inside;
    std::vector<GroupId> stack;
    for (const ObjectId& objectId : objectIds) stack.push_back(rig.objectById(objectId).rootGroupId);
    const auto& byId = rig.groups.get<index::byId>();
    while (!stack.empty()) {
        const GroupId id = stack.back();
        stack.pop_back();
        if (!inside.insert(id).second) continue;
        const auto found = byId.find(id);
        if (found == byId.end()) continue;
        for (const NodeId& node : found->nodes) {
            if (const auto* group = std::get_if<GroupId>(&node)) stack.push_back(*group);
        }
    }
    return inside;
}

// Leaves reached from start, following connections by Key (a group port continues the walk).
template <class FromTag, class ToMember>
void leaves(const Connections& connections, const AttributeId& start, ToMember to, AttributeSet& visited,
            std::vector<AttributeId>& found) {
    std::vector<AttributeId> stack{start};
    const auto& index = connections.get<FromTag>();
    while (!stack.empty()) {
        const AttributeId attribute = stack.back();
        stack.pop_back();
        if (!visited.add(attribute)) continue;
        if (!std::holds_alternative<GroupAttributeId>(attribute)) {
            found.push_back(attribute);
            continue;
        }
        auto [begin, end] = index.equal_range(attribute);
        for (auto it = begin; it != end; ++it) stack.push_back((*it).*to);
    }
}
}  // namespace

void closeOutputConnections(scene::model::Topology& topology, const scene::model::SettingsBuffer& /*settingsBuffer*/,
                            const std::unordered_set<ObjectId>& objectIds) {
    HierarchyUpdate& rig = topology.hierarchyUpdate();
    const auto inside = insideGroups(rig, objectIds);
    rig.refreshCache();
    const auto isInside = [&](const NodeId& node) {
        if (const auto* group = std::get_if<GroupId>(&node); group != nullptr && inside.count(*group) != 0) {
            return true;
        }
        return inside.count(rig.parentGroupId(node)) != 0;
    };
    std::vector<Connection> leaving;
    for (const Connection& connection : rig.connections.get<index::Sequence>()) {
        if (isInside(toNodeId(connection.source)) && !isInside(toNodeId(connection.destination))) {
            leaving.push_back(connection);
        }
    }
    std::vector<Connection> bridges;
    for (const Connection& connection : leaving) {
        std::vector<AttributeId> upstream;
        std::vector<AttributeId> downstream;
        AttributeSet visitedUp;
        AttributeSet visitedDown;
        leaves<index::byDestination>(rig.connections, connection.source, &Connection::source, visitedUp, upstream);
        leaves<index::bySource>(rig.connections, connection.destination, &Connection::destination, visitedDown,
                                downstream);
        for (const AttributeId& from : upstream) {
            for (const AttributeId& to : downstream) bridges.push_back(Connection{from, to});
        }
    }
    for (const Connection& bridge : bridges) rig.addConnection(bridge);
}

}  // namespace domain::hierarchy_update
