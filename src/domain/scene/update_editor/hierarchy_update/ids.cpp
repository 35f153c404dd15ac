#include "domain/scene/update_editor/hierarchy_update/ids.h"

#include <boost/container_hash/hash.hpp>

namespace domain::hierarchy_update {

namespace {
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};
}  // namespace

NodeId toNodeId(const AttributeId& attribute) {
    return std::visit(overloaded{
                          [](const RegularFunctionAttributeId& a) -> NodeId { return a.function_id; },
                          [](const ActivityAttributeId& a) -> NodeId { return a.id; },
                          [](const RegularDataAttributeId& a) -> NodeId { return a.id; },
                          [](const ActualityAttributeId& a) -> NodeId { return a.id; },
                          [](const SettingFunctionAttributeId& a) -> NodeId { return a.function_id; },
                          [](const SettingDataAttributeId& a) -> NodeId { return a.id; },
                          [](const GroupAttributeId& a) -> NodeId { return a.group_id; },
                          [](const ExternalPropertyAttributeId& a) -> NodeId { return a.node_id; },
                          [](const ConstantDataAttributeId& a) -> NodeId { return a.group_id; },
                          [](const ConstantSettingAttributeId& a) -> NodeId { return a.group_id; },
                      },
                      attribute);
}

Guid toGuid(const AttributeId& attribute) {
    return std::visit(overloaded{
                          [](const ConstantDataAttributeId& a) { return a.attribute_id.guid(); },
                          [](const ConstantSettingAttributeId& a) { return a.attribute_id.guid(); },
                          [&](const auto&) { return toGuid(toNodeId(attribute)); },
                      },
                      attribute);
}

Guid toGuid(const NodeId& node) {
    return std::visit(overloaded{
                          [](const InterfaceId& n) { return n.group_id.guid(); },
                          [](const ExternalPropertiesId& n) { return n.id; },
                          [](const ConstantDatasId& n) { return n.id; },
                          [](const ConstantSettingsId& n) { return n.id; },
                          [](const auto& id) { return id.guid(); },
                      },
                      node);
}

std::size_t hash_value(const Connection& connection) {
    std::size_t seed = 0;
    seed = hashCombine(seed, hashGuid(toGuid(connection.source)));
    seed = hashCombine(seed, hashGuid(toGuid(connection.destination)));
    return seed;
}

std::size_t hash_value(const RegularFunctionAttributeId& attribute) {
    std::size_t seed = 0;
    seed = hashCombine(seed, hashGuid(attribute.function_id.guid()));
    seed = hashCombine(seed, boost::hash<std::string>()(attribute.attribute_id));
    return seed;
}

}  // namespace domain::hierarchy_update
