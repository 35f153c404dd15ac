#include "domain/scene/update_editor/hierarchy_update/convert.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::hierarchy_update {

namespace {

using Description = scene::model::Update_description;
using Edge = Description::Hypergraph_edge;
using Element = setting_node::Setting_argument_element;
using Argument = setting_node::Setting_argument;

// An error about one graph node; convert adds the node's path to its text.
class HierarchyUpdateException : public std::runtime_error {
public:
    HierarchyUpdateException(const std::string& message, NodeId node)
        : std::runtime_error(message), node(std::move(node)) {}
    NodeId node;
};

// Per-object lists in the order their objects first appear, so results do not depend on hashing.
template <class T>
class ByObject {
public:
    std::vector<T>& operator[](const ObjectId& object) {
        const auto [it, added] = slots_.emplace(object, lists_.size());
        if (added) lists_.emplace_back(object, std::vector<T>{});
        return lists_[it->second].second;
    }
    std::vector<std::pair<ObjectId, std::vector<T>>>& lists() { return lists_; }

private:
    std::unordered_map<ObjectId, std::size_t> slots_;
    std::vector<std::pair<ObjectId, std::vector<T>>> lists_;
};

// The names of the kinds in refusals, fixed so that they do not depend on the compiler.
constexpr std::array<const char*, std::variant_size_v<AttributeId>> kKindNames = {
    "domain::hierarchy_update::RegularFunctionAttributeId", "common::GenericId<domain::scene::hyper_edge_id_tag>",
    "domain::hierarchy_update::RegularDataAttributeId",     "domain::hierarchy_update::ActualityAttributeId",
    "domain::hierarchy_update::SettingFunctionAttributeId", "common::GenericId<domain::scene::model::Setting>",
    "domain::hierarchy_update::GroupAttributeId",           "domain::hierarchy_update::ExternalPropertyAttributeId",
    "domain::hierarchy_update::ConstantDataAttributeId",    "domain::hierarchy_update::ConstantSettingAttributeId",
};

const char* propertyName(ExternalProperty property) {
    switch (property) {
        case ExternalProperty::Fixation:
            return "fixation";
        case ExternalProperty::IsForwardKinematics:
            return "is_forward_kinematics";
        case ExternalProperty::KinematicsType:
            return "kinematics_type";
        case ExternalProperty::InterpolationType:
            return "interpolation_type";
        case ExternalProperty::IsInterpolation:
            return "is_interpolation";
        case ExternalProperty::AfterPhysics:
            return "after_physics";
        case ExternalProperty::IsKey:
            return "is_key";
        case ExternalProperty::IsStretching:
            return "is_stretching";
    }
    return "unknown";
}

// The name of a group, or a stand-in when the graph no longer holds it.
std::string groupName(const HierarchyUpdate& graph, const Guid& id) {
    const auto& byId = graph.groups.get<index::byId>();
    const auto found = byId.find(GroupId(id));
    return found == byId.end() ? fmt::format("<missing group {}>", id) : found->name;
}

struct AttributeDescription {
    std::string text;
    std::optional<NodeId> node;
};

AttributeDescription descriptionByAttributeId(const AttributeId& attribute, const HierarchyUpdate& graph) {
    switch (attribute.index()) {
        case 0: {
            const auto& a = std::get<RegularFunctionAttributeId>(attribute);
            const auto& f = graph.regularFunctionById(a.function_id);
            return {fmt::format("regular function with name: {} and function name: {}", f.name, f.function_name),
                    NodeId(a.function_id)};
        }
        case 1: {
            const auto& a = std::get<ActivityAttributeId>(attribute);
            const auto& f = graph.regularFunctionById(a.id);
            return {
                fmt::format("regular function activity with name: {} and function name: {}", f.name, f.function_name),
                NodeId(a.id)};
        }
        case 2:
            return {"regular data attributes", NodeId(std::get<RegularDataAttributeId>(attribute).id)};
        case 3:
            return {"actuality attributes", NodeId(std::get<ActualityAttributeId>(attribute).id)};
        case 4: {
            const auto& a = std::get<SettingFunctionAttributeId>(attribute);
            const auto& f = graph.settingFunctionById(a.function_id);
            const std::string sub =
                a.attribute_sub_id != 0 ? fmt::format("and attribute array index: {}", a.attribute_sub_id) : "";
            return {fmt::format("setting function with name: {} and function name: {} and attribute index: {} {}",
                                f.name, f.function_name, a.attribute_id, sub),
                    NodeId(a.function_id)};
        }
        case 5:
            return {"setting data attributes", NodeId(std::get<SettingDataAttributeId>(attribute).id)};
        case 6: {
            const auto& a = std::get<GroupAttributeId>(attribute);
            const auto& byId = graph.groups.get<index::byId>();
            const auto group = byId.find(a.group_id);
            std::string side;
            std::pair<common::Direction, Group::Attribute> found;
            if (group != byId.end() && group->tryToFindAttribute(a.attribute_id, found)) {
                side = fmt::format("attribute with name: {} and direction {}", found.second.name,
                                   found.first == common::Direction::In ? "In" : "Out");
            }
            return {fmt::format("group with name: {} and {}", groupName(graph, a.group_id.guid()), side),
                    NodeId(a.group_id)};
        }
        case 7: {
            const auto& a = std::get<ExternalPropertyAttributeId>(attribute);
            return {fmt::format("group of external properties with name: {} and property: {}",
                                groupName(graph, a.node_id.id), propertyName(a.property)),
                    NodeId(GroupId(a.node_id.id))};
        }
        case 8: {
            const auto& a = std::get<ConstantDataAttributeId>(attribute);
            return {fmt::format("group constants with name: {}", groupName(graph, a.group_id.id)),
                    NodeId(GroupId(a.group_id.id))};
        }
        default:
            return {"Unsupported type of the attribute id", std::nullopt};
    }
}

// Throws message, formatted with the attribute's Guid and its description, about the
// attribute's node when it has one.
[[noreturn]] void raise(const char* message, const AttributeId& attribute, const HierarchyUpdate& graph) {
    auto description = descriptionByAttributeId(attribute, graph);
    auto text = fmt::format(fmt::runtime(message), toGuid(attribute), description.text);
    if (description.node) throw HierarchyUpdateException(text, *description.node);
    throw std::runtime_error(text);
}

using Step = std::optional<AttributeId> (*)(const AttributeId&, const HierarchyUpdate&);

std::optional<AttributeId> findIncoming(const AttributeId& attribute, const HierarchyUpdate& graph) {
    const auto [begin, end] = graph.connections.get<index::byDestination>().equal_range(attribute);
    if (begin == end) return std::nullopt;
    if (std::next(begin) != end) raise("Multiple incoming attributes for attribute {0} of {1}", attribute, graph);
    return begin->source;
}

std::optional<AttributeId> findOutcoming(const AttributeId& attribute, const HierarchyUpdate& graph) {
    const auto [begin, end] = graph.connections.get<index::bySource>().equal_range(attribute);
    if (begin == end) return std::nullopt;
    if (std::next(begin) != end) raise("Multiple outcoming attributes for attribute {0} of {1}", attribute, graph);
    return begin->destination;
}

// Kinds a search accepts, one bit per attribute kind index.
using Kinds = std::uint32_t;
constexpr Kinds kind(std::size_t index) {
    return Kinds{1} << index;
}
constexpr Kinds kInputKinds = kind(2) | kind(8);
constexpr Kinds kOutputKinds = kind(2);
constexpr Kinds kSettingInputKinds = kind(5) | kind(4) | kind(3) | kind(7) | kind(9);
constexpr Kinds kActivityKinds = kind(5) | kind(9) | kind(4);

// The attribute of an accepted kind that attribute reaches through step, following group
// pins; empty when the chain ends unconnected.
std::optional<AttributeId> findAttributeId(const AttributeId& attribute, const HierarchyUpdate& graph, Step step,
                                           Kinds accepted) {
    // Pins met on this chain: a chain that meets one again would never end.
    std::vector<AttributeId> pins;
    AttributeId current = attribute;
    while (true) {
        auto found = step(current, graph);
        if (!found) return std::nullopt;
        if (std::holds_alternative<GroupAttributeId>(*found)) {
            if (std::find(pins.begin(), pins.end(), *found) != pins.end()) {
                raise("Loop of group interface attributes at attribute {0} of {1}", *found, graph);
            }
            pins.push_back(*found);
            current = std::move(*found);
            continue;
        }
        if ((accepted & kind(found->index())) != 0) return found;
        auto description = descriptionByAttributeId(current, graph);
        auto text = fmt::format("No connected valid type attirbute found for attribute {} from {}. Attribute found: {}",
                                toGuid(current), description.text, kKindNames[found->index()]);
        if (description.node) throw HierarchyUpdateException(text, *description.node);
        throw std::runtime_error(text);
    }
}

// A tree made without ports has a leaf for its root; it binds nothing.
void normalizeRoot(scene::rig_node::tree<scene::rig_node::Leaf>& tree) {
    if (tree.node.index() == 0) tree.node.emplace<1>();
}

ByObject<Edge> generateH_edges(const HierarchyUpdate& graph, std::unordered_set<HyperedgeId>& skipped) {
    ByObject<Edge> result;
    for (const RegularFunction& function : graph.regular_functions.get<index::Sequence>()) {
        if (!function.is_convertible) {
            skipped.insert(function.hyperedge_id);
            continue;
        }
        Edge edge = function;
        normalizeRoot(edge.input);
        normalizeRoot(edge.output);
        bool bound = true;
        const auto bind = [&](scene::rig_node::tree<scene::rig_node::Leaf>& tree, Step step, Kinds kinds) {
            scene::rig_node::DFS_visit_mutable(tree, [&](const std::string& path, scene::rig_node::Leaf& leaf) {
                const auto found =
                    findAttributeId(RegularFunctionAttributeId{edge.hyperedge_id, path}, graph, step, kinds);
                if (!found) {
                    bound = false;
                } else if (const auto* data = std::get_if<RegularDataAttributeId>(&*found)) {
                    leaf.id = data->id;
                } else {
                    leaf.id = std::get<ConstantDataAttributeId>(*found).attribute_id;
                }
            });
        };
        try {
            bind(edge.input, &findIncoming, kInputKinds);
            if (bound) bind(edge.output, &findOutcoming, kOutputKinds);
        } catch (const HierarchyUpdateException& e) {
            throw HierarchyUpdateException(
                fmt::format("Generating of hyperedge {} has failed: {}", edge.name, e.what()), e.node);
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("Generating of hyperedge {} has failed: {}", edge.name, e.what()));
        }
        if (!bound) {
            skipped.insert(function.hyperedge_id);
            continue;
        }
        result[graph.parentObjectId(function.hyperedge_id)].push_back(std::move(edge));
    }
    return result;
}

SettingId getFunctionOutput(std::uint64_t index, const SettingFunction& function) {
    if (index >= function.output_ids.size()) {
        throw HierarchyUpdateException(
            fmt::format("No output with index {} was found for SettingFunction '{}' with id {}", index, function.name,
                        function.id),
            NodeId(SettingFunctionId(function.id)));
    }
    return SettingId(function.output_ids[index]);
}

Element propertyTag(ExternalProperty property) {
    switch (property) {
        case ExternalProperty::Fixation:
            return setting_node::fixation_tag{};
        case ExternalProperty::IsForwardKinematics:
            return setting_node::is_forward_kinematics_tag{};
        case ExternalProperty::KinematicsType:
            return setting_node::kinematics_type_tag{};
        case ExternalProperty::InterpolationType:
            return setting_node::interpolation_type_tag{};
        case ExternalProperty::IsInterpolation:
            return setting_node::is_interpolation_tag{};
        case ExternalProperty::AfterPhysics:
            return setting_node::after_physics_tag{};
        case ExternalProperty::IsKey:
            return setting_node::is_key_tag{};
        case ExternalProperty::IsStretching:
            return setting_node::is_stretching_tag{};
    }
    throw std::runtime_error(fmt::format("Unknown external property {}", static_cast<int>(property)));
}

// The source of element (k, i) of a setting function's inputs.
Element generateS_edgeIn(const SettingFunctionId& id, std::uint64_t k, std::uint64_t i, const HierarchyUpdate& graph) {
    const AttributeId attribute = SettingFunctionAttributeId{id, k, i};
    const auto found = findAttributeId(attribute, graph, &findIncoming, kSettingInputKinds);
    if (!found) raise("No incoming attribute for attribute {0} of {1}", attribute, graph);
    switch (found->index()) {
        case 5:
            return std::get<SettingDataAttributeId>(*found).id;
        case 9:
            return std::get<ConstantSettingAttributeId>(*found).attribute_id;
        case 3:
            return std::get<ActualityAttributeId>(*found).id;
        case 7:
            return propertyTag(std::get<ExternalPropertyAttributeId>(*found).property);
        default: {
            const auto& port = std::get<SettingFunctionAttributeId>(*found);
            const auto& source = graph.settingFunctionById(port.function_id);
            if (!source.is_convertible) {
                throw HierarchyUpdateException(
                    fmt::format("It is impossible to generate update because connected setting function {} of "
                                "object with id {} is not convertible",
                                source.name, graph.parentObjectId(port.function_id)),
                    NodeId(port.function_id));
            }
            try {
                return getFunctionOutput(port.attribute_id, source);
            } catch (const HierarchyUpdateException& e) {
                throw HierarchyUpdateException(
                    fmt::format("No input was found for setting edge {} with index {}: {}", id, k, e.what()), e.node);
            }
        }
    }
}

Argument widen(const Element& element) {
    return std::visit([](const auto& value) -> Argument { return value; }, element);
}

struct S_edgeData {
    ByObject<Description::Setting_edge> edges;
    std::unordered_set<Guid> ids;
};

S_edgeData generateS_edges(const HierarchyUpdate& graph) {
    S_edgeData result;
    for (const SettingFunction& function : graph.setting_functions.get<index::Sequence>()) {
        if (!function.is_convertible) continue;
        const SettingFunctionId id(function.id);
        Description::Setting_edge edge;
        edge.id = id;
        edge.name = function.name;
        edge.function_name = function.function_name;
        edge.outputs.reserve(function.output_ids.size());
        for (const Guid& output : function.output_ids) edge.outputs.emplace_back(output);
        try {
            for (std::uint64_t k = 0; k < function.inputs.size(); ++k) {
                const std::int32_t count = function.inputs[k].array_size;
                if (count < 0) {
                    edge.arguments.push_back(widen(generateS_edgeIn(id, k, 0, graph)));
                } else if (count > 0) {
                    std::vector<Element> list;
                    list.reserve(static_cast<std::size_t>(count));
                    for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(count); ++i) {
                        list.push_back(generateS_edgeIn(id, k, i, graph));
                    }
                    edge.arguments.emplace_back(std::move(list));
                }
            }
        } catch (const HierarchyUpdateException& e) {
            throw HierarchyUpdateException(
                fmt::format("Generating of setting edge {} has failed: {}", function.name, e.what()), e.node);
        } catch (const std::runtime_error& e) {
            throw HierarchyUpdateException(
                fmt::format("Generating of setting edge {} has failed: {}", function.name, e.what()), NodeId(id));
        }
        result.ids.insert(function.id);
        result.edges[graph.parentObjectId(id)].push_back(std::move(edge));
    }
    return result;
}

bool isBoolSetting(const scene::model::SettingContainer& settings, const SettingId& id) {
    const auto& byId = settings.get<index::byId>();
    const auto found = byId.find(id);
    return found != byId.end() && found->type == 0;
}

ByObject<Description::Setting_leaf> generateLeafs(const HierarchyUpdate& graph,
                                                  const std::unordered_set<Guid>& generated,
                                                  const scene::model::SettingContainer& settings,
                                                  const std::unordered_set<HyperedgeId>& skipped) {
    struct LeafData {
        ObjectId object_id;
        std::vector<HyperedgeId> hyper_edges;
    };
    // Kept in first-visit order so that the result does not depend on hashing.
    std::vector<std::pair<SettingId, LeafData>> leaves;
    std::unordered_map<SettingId, std::size_t> slots;
    const auto [begin, end] =
        graph.connections.get<index::byDestinationType>().equal_range(std::type_index(typeid(ActivityAttributeId)));
    for (auto it = begin; it != end; ++it) {
        const HyperedgeId h = std::get<ActivityAttributeId>(it->destination).id;
        if (skipped.count(h) != 0) continue;
        const auto found = findAttributeId(ActivityAttributeId{h}, graph, &findIncoming, kActivityKinds);
        if (!found) continue;
        SettingId key;
        ObjectId owner;
        if (const auto* data = std::get_if<SettingDataAttributeId>(&*found)) {
            if (!isBoolSetting(settings, data->id)) {
                throw HierarchyUpdateException(fmt::format("No setting with id {} and type bool was found", data->id),
                                               NodeId(data->id));
            }
            key = data->id;
            owner = graph.parentObjectId(data->id);
        } else if (const auto* constant = std::get_if<ConstantSettingAttributeId>(&*found)) {
            if (!isBoolSetting(settings, constant->attribute_id)) {
                throw std::runtime_error(
                    fmt::format("No const setting with id {} and type bool was found", constant->attribute_id));
            }
            key = constant->attribute_id;
            owner = graph.parentObjectId(constant->attribute_id);
        } else {
            const auto& port = std::get<SettingFunctionAttributeId>(*found);
            if (generated.count(port.function_id.guid()) == 0) continue;
            const auto& source = graph.settingFunctionById(port.function_id);
            key = getFunctionOutput(port.attribute_id, source);
            if (source.outputs.at(port.attribute_id).type.index() != 0) {
                throw HierarchyUpdateException(
                    fmt::format("No output of type bool was found for function {} with id {}", source.name, source.id),
                    NodeId(port.function_id));
            }
            owner = graph.parentObjectId(port.function_id);
        }
        const auto [slot, added] = slots.emplace(key, leaves.size());
        if (added) leaves.emplace_back(key, LeafData{});
        auto& entry = leaves[slot->second].second;
        entry.object_id = owner;
        entry.hyper_edges.push_back(h);
    }
    ByObject<Description::Setting_leaf> result;
    for (auto& [setting, data] : leaves) {
        Description::Setting_leaf leaf;
        leaf.setting = setting;
        leaf.hyper_edges = std::move(data.hyper_edges);
        result[data.object_id].push_back(std::move(leaf));
    }
    return result;
}

// The containers of node, nearest first: "Group {} -> " or "Object {} -> " each.
std::string writePathByNode(const NodeId& node, const scene::model::Topology& topology) {
    const auto& graph = topology.hierarchyUpdate();
    const auto& objects = topology.objects().get<index::byId>();
    std::string text;
    for (const auto& item : graph.getPath(node)) {
        if (const auto* group = std::get_if<GroupId>(&item)) {
            text += fmt::format("Group {} -> ", groupName(graph, group->guid()));
        } else {
            const auto& id = std::get<ObjectId>(item);
            const auto found = objects.find(id);
            text += fmt::format("Object {} -> ",
                                found == objects.end() ? fmt::format("<missing object {}>", id) : found->name);
        }
    }
    return text;
}

}  // namespace

scene::model::Update_descriptions convert(const scene::model::Topology& topology) {
    const auto& graph = topology.hierarchyUpdate();
    scene::model::Update_descriptions result;
    auto& sequence = result.get<domain::index::Sequence>();
    std::unordered_map<ObjectId, std::size_t> positions;
    const auto descriptionOf = [&](const ObjectId& object) -> Description& {
        const auto [it, added] = positions.emplace(object, sequence.size());
        if (added) {
            Description description;
            description.id = Guid::generateGuid();
            description.object_id = object;
            sequence.push_back(std::move(description));
        }
        // The lists are not keys of the container's indexes.
        return const_cast<Description&>(sequence[it->second]);
    };
    try {
        std::unordered_set<HyperedgeId> skipped;
        auto hyperEdges = generateH_edges(graph, skipped);
        for (auto& [object, edges] : hyperEdges.lists()) descriptionOf(object).hypergraph_edges = std::move(edges);
        auto settingEdges = generateS_edges(graph);
        for (auto& [object, edges] : settingEdges.edges.lists()) descriptionOf(object).setting_edges = std::move(edges);
        auto leaves = generateLeafs(graph, settingEdges.ids, topology.settings(), skipped);
        for (auto& [object, list] : leaves.lists()) descriptionOf(object).setting_leaves = std::move(list);
    } catch (const HierarchyUpdateException& e) {
        throw std::runtime_error(fmt::format("{}; Node path: {};", e.what(), writePathByNode(e.node, topology)));
    }
    return result;
}

}  // namespace domain::hierarchy_update
