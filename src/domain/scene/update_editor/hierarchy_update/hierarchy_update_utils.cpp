#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::hierarchy_update {

namespace {

using scene::model::Topology;
using PortTree = scene::rig_node::tree<scene::rig_node::Leaf>;

template <class Visit>
void visitPaths(const PortTree::node_type& node, const std::string& path, Visit& visit) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        visit(path, *leaf);
    } else if (const auto* children = std::get_if<1>(&node)) {
        for (const auto& child : *children) {
            visitPaths(child.node, path.empty() ? child.name : fmt::format("{}.{}", path, child.name), visit);
        }
    } else {
        const auto& items = std::get<2>(node).items;
        for (std::size_t i = 0; i < items.size(); ++i) visitPaths(items[i], fmt::format("{}[{}]", path, i), visit);
    }
}

// Walks from attribute in direction; a group port is looked through. Returns whether a leaf
// was found with stopAtFirst set.
bool expand(const HierarchyUpdate& graph, const AttributeId& attribute, common::Direction direction, bool stopAtFirst,
            std::unordered_set<AttributeId, AttributeIdHash>& visited, std::vector<AttributeId>& leaves) {
    for (const AttributeId& next : graph.connectedAttributes(attribute, direction)) {
        if (std::holds_alternative<GroupAttributeId>(next)) {
            // A crafted file may close a loop of group ports: each is walked once.
            if (!visited.insert(next).second) continue;
            if (expand(graph, next, direction, stopAtFirst, visited, leaves) && stopAtFirst) return true;
        } else {
            leaves.push_back(next);
            if (stopAtFirst) return true;
        }
    }
    return false;
}

std::string constantDataName(unsigned long typeIndex) {
    static const char* const names[] = {"bool default",
                                        "int default",
                                        "0.0",
                                        "vector3f zero",
                                        nullptr,
                                        "rotation identity",
                                        "matrix3f identity",
                                        "matrix4f identity",
                                        "quaternionf identity",
                                        "string default",
                                        "vector3b zero"};
    if (typeIndex == 4)
        throw std::runtime_error(fmt::format("There is no default constant data for the type {}", "Vector4f"));
    if (typeIndex >= std::size(names)) throw std::runtime_error(fmt::format("Unknown data type index {}", typeIndex));
    return names[typeIndex];
}

ConstantDataAttributeId constantDataAttribute(const GroupId& group, const std::string& name, const Topology& topology) {
    const auto [begin, end] = topology.data().get<index::byObjectId>().equal_range(ObjectId());
    for (auto it = begin; it != end; ++it) {
        if (it->name == name) return {ConstantDatasId{group.guid()}, it->id};
    }
    throw std::runtime_error(fmt::format("Couldn't find constant data with name {}", name));
}

ConstantSettingAttributeId constantSettingAttribute(const GroupId& group, const std::string& name,
                                                    const Topology& topology) {
    const auto [begin, end] = topology.settings().get<index::byObjectId>().equal_range(ObjectId());
    for (auto it = begin; it != end; ++it) {
        if (it->name == name) return {ConstantSettingsId{group.guid()}, it->id};
    }
    throw std::runtime_error(fmt::format("Couldn't find constant setting with name {}", name));
}

std::optional<std::size_t> regFuncAttrDataIndex(const RegularFunctionAttributeId& attribute, const Topology& topology) {
    const RegularFunction& function = topology.hierarchyUpdate().regularFunctionById(attribute.function_id);
    std::optional<std::size_t> found;
    auto visit = [&](const std::string& path, const scene::rig_node::Leaf& leaf) {
        if (path == attribute.attribute_id) found = leaf.type;
    };
    visitPaths(function.output.node, function.output.name, visit);
    return found;
}

std::string getConstTypeBySetting(const SettingId& id, const Topology& topology,
                                  const scene::model::SettingsBuffer& settingValues) {
    const auto value = scene::model::access::setting_value::get(id, topology, settingValues);
    return std::holds_alternative<bool>(value) ? "false" : "0";
}

}  // namespace

std::vector<AttributeId> getAttributesRegularFunction(const RegularFunction& function, common::Direction direction) {
    std::vector<AttributeId> result;
    auto visit = [&](const std::string& path, const scene::rig_node::Leaf&) {
        result.emplace_back(RegularFunctionAttributeId{function.hyperedge_id, path});
    };
    const PortTree& tree = direction == common::Direction::In ? function.input : function.output;
    visitPaths(tree.node, tree.name, visit);
    return result;
}

std::vector<AttributeId> getAttributesSettingFunction(const SettingFunction& function, common::Direction direction) {
    std::vector<AttributeId> result;
    const SettingFunctionId id(function.id);
    const auto add = [&](std::uint64_t k, std::int32_t n) {
        if (n < 0) {
            result.emplace_back(SettingFunctionAttributeId{id, k, 0});
            return;
        }
        for (std::uint64_t e = 0; e < static_cast<std::uint64_t>(n); ++e) {
            result.emplace_back(SettingFunctionAttributeId{id, k, e});
        }
    };
    if (direction == common::Direction::In) {
        for (std::size_t k = 0; k < function.inputs.size(); ++k) add(k, function.inputs[k].array_size);
    } else {
        for (std::size_t k = 0; k < function.outputs.size(); ++k) add(k, function.outputs[k].array_size);
    }
    return result;
}

namespace detail {

std::vector<AttributeId> connectedLeaves(const HierarchyUpdate& graph, const AttributeId& attribute,
                                         common::Direction direction, bool stopAtFirst) {
    std::vector<AttributeId> leaves;
    if (direction == common::Direction::Unknown) return leaves;
    std::unordered_set<AttributeId, AttributeIdHash> visited{attribute};
    expand(graph, attribute, direction, stopAtFirst, visited, leaves);
    return leaves;
}

AttributeId makeConstantAttribute(const AttributeId& producer, const GroupId& group, const Topology& topology,
                                  const scene::model::SettingsBuffer& settingValues) {
    namespace access = scene::model::access;
    switch (producer.index()) {
        case 0: {
            const auto& port = std::get<RegularFunctionAttributeId>(producer);
            const auto type = regFuncAttrDataIndex(port, topology);
            if (!type) {
                throw std::runtime_error(fmt::format(
                    "Unsupported out type of the regular function with name: {} and attribute with name: {}",
                    topology.hierarchyUpdate().regularFunctionById(port.function_id).name, port.attribute_id));
            }
            return constantDataAttribute(group, constantDataName(*type), topology);
        }
        case 1:
        case 3:
            return constantSettingAttribute(group, "false", topology);
        case 2: {
            const auto& data = access::data::get(std::get<RegularDataAttributeId>(producer).id, topology);
            return constantDataAttribute(group, constantDataName(data.type), topology);
        }
        case 4: {
            const auto& port = std::get<SettingFunctionAttributeId>(producer);
            const SettingFunction& function = topology.hierarchyUpdate().settingFunctionById(port.function_id);
            const auto& output = function.outputs.at(port.attribute_id);
            return constantSettingAttribute(group, output.type.index() == 0 ? "false" : "0", topology);
        }
        case 5: {
            const SettingId& id = std::get<SettingDataAttributeId>(producer).id;
            return constantSettingAttribute(group, getConstTypeBySetting(id, topology, settingValues), topology);
        }
        case 8: {
            const auto& constant = std::get<ConstantDataAttributeId>(producer);
            access::data::get(constant.attribute_id, topology);
            return ConstantDataAttributeId{ConstantDatasId{group.guid()}, constant.attribute_id};
        }
        case 9: {
            const auto& constant = std::get<ConstantSettingAttributeId>(producer);
            if (access::setting::find(constant.attribute_id, topology) == nullptr) {
                throw std::runtime_error(fmt::format("setting({}) not found", constant.attribute_id.guid()));
            }
            return ConstantSettingAttributeId{ConstantSettingsId{group.guid()}, constant.attribute_id};
        }
        default:
            throw std::runtime_error(fmt::format("Unsupported type {} of the output attribute", producer.index()));
    }
}

}  // namespace detail

void closeOutputConnections(Topology& topology, const scene::model::SettingsBuffer& settingValues,
                            const std::unordered_set<ObjectId>& objects) {
    HierarchyUpdate& graph = topology.hierarchyUpdate();
    std::unordered_set<AttributeId, AttributeIdHash> removedInputs;
    for (const ObjectId& object : objects) {
        const GroupId root = graph.objectById(object).rootGroupId;
        for (const Group::Attribute& input : graph.groupById(root).inputs) {
            removedInputs.insert(GroupAttributeId{root, input.id});
        }
    }
    // Every output is resolved before anything is added, so that a failure adds nothing.
    std::vector<Connection> added;
    for (const ObjectId& object : objects) {
        const GroupId root = graph.objectById(object).rootGroupId;
        for (const Group::Attribute& output : graph.groupById(root).outputs.get<index::Sequence>()) {
            const AttributeId port = GroupAttributeId{root, output.id};
            std::unordered_set<AttributeId, AttributeIdHash> consumers;
            const auto [begin, end] = graph.connections.get<index::bySource>().equal_range(port);
            for (auto it = begin; it != end; ++it) {
                if (!removedInputs.contains(it->destination)) consumers.insert(it->destination);
            }
            if (consumers.empty()) continue;
            const auto downstream = detail::connectedLeaves(graph, port, common::Direction::Out, true);
            if (downstream.empty() || std::holds_alternative<RegularDataAttributeId>(downstream.front())) continue;
            GroupId parent = graph.parentGroupId(NodeId(object));
            if (parent.isNull()) parent = graph.root_group_id;
            const auto upstream = detail::connectedLeaves(graph, port, common::Direction::In, true);
            if (upstream.empty()) continue;
            const AttributeId constant =
                detail::makeConstantAttribute(upstream.front(), parent, topology, settingValues);
            for (const AttributeId& consumer : consumers) added.push_back(Connection{constant, consumer});
        }
    }
    graph.addConnections(std::move(added));
}

}  // namespace domain::hierarchy_update
