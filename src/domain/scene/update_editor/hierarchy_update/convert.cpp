#include "domain/scene/update_editor/hierarchy_update/convert.h"

#include <map>
#include <optional>
#include <unordered_map>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::hierarchy_update {

namespace {

using Description = scene::model::Update_description;
using Element = setting_node::Setting_argument_element;

std::optional<Element> argument_of(const AttributeId& source) {
    if (const auto* s = std::get_if<SettingDataAttributeId>(&source)) return Element{s->id};
    if (const auto* s = std::get_if<ConstantSettingAttributeId>(&source)) return Element{s->attribute_id};
    if (const auto* d = std::get_if<RegularDataAttributeId>(&source)) return Element{d->id};
    if (const auto* d = std::get_if<ActualityAttributeId>(&source)) return Element{d->id};
    if (const auto* d = std::get_if<ConstantDataAttributeId>(&source)) return Element{d->attribute_id};
    if (const auto* p = std::get_if<ExternalPropertyAttributeId>(&source)) {
        switch (p->property) {
            case ExternalProperty::Fixation:
                return Element{setting_node::fixation_tag{}};
            case ExternalProperty::IsForwardKinematics:
                return Element{setting_node::is_forward_kinematics_tag{}};
            case ExternalProperty::KinematicsType:
                return Element{setting_node::kinematics_type_tag{}};
            case ExternalProperty::InterpolationType:
                return Element{setting_node::interpolation_type_tag{}};
            case ExternalProperty::IsInterpolation:
                return Element{setting_node::is_interpolation_tag{}};
            case ExternalProperty::AfterPhysics:
                return Element{setting_node::after_physics_tag{}};
            case ExternalProperty::IsKey:
                return Element{setting_node::is_key_tag{}};
            case ExternalProperty::IsStretching:
                return Element{setting_node::is_stretching_tag{}};
        }
    }
    // Group ports are resolved by the rig graph conversion.
    return std::nullopt;
}

setting_node::Setting_argument widen(const Element& element) {
    return std::visit([](const auto& value) -> setting_node::Setting_argument { return value; }, element);
}

}  // namespace

scene::model::Update_descriptions convert(const scene::model::Topology& topology) {
    const auto& graph = topology.hierarchyUpdate();
    std::vector<Description> descriptions(1);
    std::unordered_map<ObjectId, std::size_t> slots{{ObjectId{}, 0}};
    for (const auto& object : graph.objects.get<domain::index::Sequence>()) {
        slots.emplace(object.id, descriptions.size());
        descriptions.emplace_back().object_id = object.id;
    }
    // Descriptions follow the first appearance of their objects among the stored functions,
    // so a graph kept per object keeps its function order.
    std::vector<std::size_t> order;
    std::vector<bool> listed(descriptions.size(), false);
    auto description_of = [&](const NodeId& node) -> Description& {
        const auto it = slots.find(graph.parentObjectId(node));
        const std::size_t slot = it == slots.end() ? 0 : it->second;
        if (!listed[slot]) {
            listed[slot] = true;
            order.push_back(slot);
        }
        return descriptions[slot];
    };

    for (const auto& function : graph.regular_functions.get<domain::index::Sequence>()) {
        Description::Hypergraph_edge edge = function;
        // A function made without ports has leaf roots: it binds no port.
        if (edge.input.node.index() != 1) edge.input.node.emplace<1>();
        if (edge.output.node.index() != 1) edge.output.node.emplace<1>();
        description_of(function.hyperedge_id).hypergraph_edges.push_back(std::move(edge));
    }

    // Arguments by (function, parameter, element), in the order of the stored connections.
    std::map<std::tuple<Guid, std::uint64_t, std::uint64_t>, Element> arguments;
    std::vector<std::pair<SettingId, HyperedgeId>> switches;
    for (const auto& connection : graph.connections.get<domain::index::Sequence>()) {
        if (const auto* port = std::get_if<SettingFunctionAttributeId>(&connection.destination)) {
            if (auto element = argument_of(connection.source)) {
                arguments.emplace(std::make_tuple(port->function_id.guid(), port->attribute_id, port->attribute_sub_id),
                                  *element);
            }
        } else if (const auto* activity = std::get_if<ActivityAttributeId>(&connection.destination)) {
            if (const auto* setting = std::get_if<SettingDataAttributeId>(&connection.source)) {
                switches.emplace_back(setting->id, activity->id);
            }
        }
    }

    for (const auto& function : graph.setting_functions.get<domain::index::Sequence>()) {
        Description::Setting_edge edge;
        edge.function_name = function.function_name;
        edge.id = SettingFunctionId(function.id);
        for (const auto& id : function.output_ids) edge.outputs.emplace_back(id);
        for (std::uint64_t i = 0; i < function.inputs.size(); ++i) {
            const auto& parameter = function.inputs[i];
            if (parameter.array_size < 0) {
                const auto it = arguments.find({function.id, i, 0});
                if (it != arguments.end()) edge.arguments.push_back(widen(it->second));
                continue;
            }
            std::vector<Element> array;
            for (std::uint64_t e = 0; e < static_cast<std::uint64_t>(parameter.array_size); ++e) {
                const auto it = arguments.find({function.id, i, e});
                if (it != arguments.end()) array.push_back(it->second);
            }
            edge.arguments.emplace_back(std::move(array));
        }
        description_of(SettingFunctionId(function.id)).setting_edges.push_back(std::move(edge));
    }

    for (const auto& [setting, hyperedge] : switches) {
        auto& leaves = description_of(hyperedge).setting_leaves;
        auto it = std::find_if(leaves.begin(), leaves.end(), [&](const auto& l) { return l.setting == setting; });
        if (it == leaves.end()) it = leaves.insert(leaves.end(), {setting, {}});
        it->hyper_edges.push_back(hyperedge);
    }

    for (std::size_t slot = 1; slot < descriptions.size(); ++slot) {
        if (!listed[slot]) order.push_back(slot);
    }
    scene::model::Update_descriptions result;
    for (const std::size_t slot : order) {
        auto& description = descriptions[slot];
        const bool empty = description.hypergraph_edges.empty() && description.setting_edges.empty() &&
                           description.setting_leaves.empty();
        if (description.object_id.isNull() && empty) continue;
        result.get<domain::index::Sequence>().push_back(std::move(description));
    }
    return result;
}

}  // namespace domain::hierarchy_update
