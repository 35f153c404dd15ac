#pragma once

#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace update_editor_test {

namespace hu = domain::hierarchy_update;

// The whole id of an attribute as text: kind, owner and what picks the port.
inline std::string exactKey(const hu::AttributeId& id) {
    return std::visit(
        [&](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            std::string text = fmt::format("{}:{}", id.index(), to_string(hu::toGuid(hu::toNodeId(id))));
            if constexpr (std::is_same_v<T, hu::RegularFunctionAttributeId>) text += ":" + a.attribute_id;
            if constexpr (std::is_same_v<T, hu::SettingFunctionAttributeId>) {
                text += fmt::format(":{}:{}", a.attribute_id, a.attribute_sub_id);
            }
            if constexpr (std::is_same_v<T, hu::GroupAttributeId>) text += ":" + to_string(a.attribute_id);
            if constexpr (std::is_same_v<T, hu::ExternalPropertyAttributeId>) {
                text += fmt::format(":{}", static_cast<int>(a.property));
            }
            if constexpr (std::is_same_v<T, hu::ConstantDataAttributeId>) text += ":" + to_string(a.attribute_id);
            if constexpr (std::is_same_v<T, hu::ConstantSettingAttributeId>) text += ":" + to_string(a.attribute_id);
            return text;
        },
        id);
}

// The same, without the group of a constant or external property: the value it stands for.
// Both sides of a pin are one name, so paths through pins read as paths of one graph.
inline std::string valueKey(const hu::AttributeId& id) {
    if (const auto* p = std::get_if<hu::ExternalPropertyAttributeId>(&id)) {
        return fmt::format("e{}", static_cast<int>(p->property));
    }
    if (const auto* c = std::get_if<hu::ConstantDataAttributeId>(&id)) return "c" + to_string(c->attribute_id);
    if (const auto* c = std::get_if<hu::ConstantSettingAttributeId>(&id)) return "k" + to_string(c->attribute_id);
    if (const auto* pin = std::get_if<hu::GroupAttributeId>(&id)) return "p" + to_string(pin->attribute_id);
    return "n" + exactKey(id);
}

// What grouping and then ungrouping must give back: the connections, and per group its name,
// pins, positions and members (their order aside).
struct GraphShape {
    std::set<std::string> connections;
    std::map<std::string, std::string> groups;

    static GraphShape of(const hu::HierarchyUpdate& graph) {
        GraphShape shape;
        for (const auto& c : graph.connections.get<domain::index::Sequence>()) {
            shape.connections.insert(exactKey(c.source) + " > " + exactKey(c.destination));
        }
        const auto position = [](const hu::Position& p) { return p ? fmt::format("({},{})", p->x(), p->y()) : "-"; };
        for (const auto& g : graph.groups.get<domain::index::Sequence>()) {
            std::string text = g.name + " |";
            for (const auto* list : {&g.inputs, &g.outputs}) {
                for (const auto& pin : list->get<domain::index::Sequence>()) {
                    text += " " + pin.name + "=" + to_string(pin.id);
                }
                text += " |";
            }
            text += position(g.position) + position(g.externalPosition) + position(g.inPosition) +
                    position(g.outPosition) + " |";
            std::set<std::string> members;
            for (const auto& node : g.nodes) members.insert(fmt::format("{}:{}", node.index(), hu::toGuid(node)));
            for (const auto& member : members) text += " " + member;
            shape.groups[to_string(g.id)] = text;
        }
        return shape;
    }
    bool operator==(const GraphShape&) const = default;
};

}  // namespace update_editor_test
