#include "domain/scene/update_editor/connection_observer/connection_observer.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/tree.h"
#include "domain/scene/update_editor/connection_observer/rules.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/node.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace model = scene::model;
using common::Direction;

std::string valueTypeName(int index) {
    static const char* const names[] = {"bool",     "int",      "float",       "Vector3f", "Vector4f", "Rotation",
                                        "Matrix3f", "Matrix4f", "Quaternionf", "string",   "Vector3b"};
    if (index < 0) return "int";
    if (index > 10) return "Vector3b";
    return names[index];
}

const char* settingTypeName(int type) {
    return type == 0 ? "bool" : "int";
}

const char* attributeKindName(std::size_t kind) {
    static const char* const names[] = {
        "domain::hierarchy_update::RegularFunctionAttributeId", "common::GenericId<domain::scene::hyper_edge_id_tag>",
        "domain::hierarchy_update::RegularDataAttributeId",     "domain::hierarchy_update::ActualityAttributeId",
        "domain::hierarchy_update::SettingFunctionAttributeId", "common::GenericId<domain::scene::model::Setting>",
        "domain::hierarchy_update::GroupAttributeId",           "domain::hierarchy_update::ExternalPropertyAttributeId",
        "domain::hierarchy_update::ConstantDataAttributeId",    "domain::hierarchy_update::ConstantSettingAttributeId",
    };
    return kind < std::size(names) ? names[kind] : "unknown";
}

int getRegFuncAttributeDataIndex(const model::Topology& topology, const hu::RegularFunctionAttributeId& id,
                                 Direction direction) {
    const hu::RegularFunction& function = topology.hierarchyUpdate().regularFunctionById(id.function_id);
    int result = -1;
    scene::rig_node::DFS_visit(direction == Direction::In ? function.input : function.output,
                               [&](const std::string& path, const scene::rig_node::Leaf& leaf) {
                                   if (path == id.attribute_id) result = static_cast<int>(leaf.type);
                               });
    return result;
}

int getSettFuncAttributeDataIndex(const model::Topology& topology, const hu::SettingFunctionAttributeId& id,
                                  Direction direction) {
    const hu::SettingFunction& function = topology.hierarchyUpdate().settingFunctionById(id.function_id);
    const auto kindOf = [&](const auto& parameters) {
        if (id.attribute_id >= parameters.size()) return -1;
        const auto& parameter = parameters[id.attribute_id];
        if (parameter.array_size != -1 &&
            (parameter.array_size < 1 || id.attribute_sub_id >= static_cast<std::uint64_t>(parameter.array_size))) {
            return -1;
        }
        return static_cast<int>(parameter.type.index() % 2);
    };
    return direction == Direction::In ? kindOf(function.inputs) : kindOf(function.outputs);
}

void ConnectionObserver::checkConnection(const hu::Connection& connection) const {
    if (suppressed_) return;
    const hu::AttributeId left = getLeftLeaf(connection.source).value_or(connection.source);
    auto rights = getRightLeafs(connection.destination);
    if (rights.empty()) rights.push_back(connection.destination);
    for (const auto& right : rights) checkSides({left, right});
}

void ConnectionObserver::checkSides(const hu::Connection& connection) const {
    detail::checkRule(*editor_, connection);
}

std::optional<hu::AttributeId> ConnectionObserver::getLeftLeaf(const hu::AttributeId& source) const {
    if (!std::holds_alternative<hu::GroupAttributeId>(source)) return source;
    const auto leaves = detail::connectedLeafIds(*editor_, source, Direction::In, true);
    if (leaves.empty()) return {};
    return leaves.front().id;
}

std::vector<hu::AttributeId> ConnectionObserver::getRightLeafs(const hu::AttributeId& destination) const {
    if (!std::holds_alternative<hu::GroupAttributeId>(destination)) return {destination};
    std::vector<hu::AttributeId> result;
    for (auto& leaf : detail::connectedLeafIds(*editor_, destination, Direction::Out, false)) {
        result.push_back(std::move(leaf.id));
    }
    return result;
}

int ConnectionObserver::getRegularFunctionAttributeDataIndex(const hu::RegularFunctionAttributeId& id,
                                                             Direction direction) const {
    return getRegFuncAttributeDataIndex(editor_->topology(), id, direction);
}

int ConnectionObserver::getSettingFunctionAttributeDataIndex(const hu::SettingFunctionAttributeId& id,
                                                             Direction direction) const {
    return getSettFuncAttributeDataIndex(editor_->topology(), id, direction);
}

namespace {

int indexOf(const model::Topology& topology, const hu::AttributeId& id, Direction direction) {
    return std::visit(
        [&](const auto& typed) -> int {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, hu::RegularFunctionAttributeId>) {
                return getRegFuncAttributeDataIndex(topology, typed, direction);
            } else if constexpr (std::is_same_v<T, hu::ActivityAttributeId> ||
                                 std::is_same_v<T, hu::ActualityAttributeId> ||
                                 std::is_same_v<T, hu::ExternalPropertyAttributeId>) {
                return 0;
            } else if constexpr (std::is_same_v<T, hu::RegularDataAttributeId>) {
                return static_cast<int>(model::access::data::get(typed.id, topology).type);
            } else if constexpr (std::is_same_v<T, hu::SettingFunctionAttributeId>) {
                return getSettFuncAttributeDataIndex(topology, typed, direction);
            } else if constexpr (std::is_same_v<T, hu::SettingDataAttributeId>) {
                return static_cast<int>(model::access::setting::get(typed.id, topology).type);
            } else if constexpr (std::is_same_v<T, hu::ConstantDataAttributeId>) {
                return static_cast<int>(model::access::data::get(typed.attribute_id, topology).type);
            } else if constexpr (std::is_same_v<T, hu::ConstantSettingAttributeId>) {
                return static_cast<int>(model::access::setting::get(typed.attribute_id, topology).type);
            } else {
                throw std::runtime_error("Unordinary type of leaf's attribute");
            }
        },
        id);
}

}  // namespace

int ConnectionObserver::getDataIndex(const hu::AttributeId& attribute) const {
    const auto& topology = editor_->topology();
    if (!std::holds_alternative<hu::GroupAttributeId>(attribute)) return indexOf(topology, attribute, Direction::In);
    if (const auto left = getLeftLeaf(attribute)) return indexOf(topology, *left, Direction::Out);
    const auto rights = getRightLeafs(attribute);
    if (rights.empty()) return -1;
    const int first = indexOf(topology, rights.front(), Direction::In);
    for (std::size_t i = 1; i < rights.size(); ++i) {
        if (indexOf(topology, rights[i], Direction::In) != first) return -2;
    }
    return first;
}

}  // namespace domain::update_editor
