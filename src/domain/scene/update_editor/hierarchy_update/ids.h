#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "common/direction.h"
#include "common/generic_id.h"

namespace domain::scene {
// Kind of the ids of regular functions (hyper edges of the update).
struct hyper_edge_id_tag;
namespace model {
struct ModelObject;
struct Data;
struct Setting;
}  // namespace model
}  // namespace domain::scene

namespace domain::hierarchy_update {

struct Group;
struct SettingFunction;

using GroupId = common::GenericId<Group>;
using ObjectId = common::GenericId<scene::model::ModelObject>;
using HyperedgeId = common::GenericId<scene::hyper_edge_id_tag>;
using DataId = common::GenericId<scene::model::Data>;
using SettingId = common::GenericId<scene::model::Setting>;
using SettingFunctionId = common::GenericId<SettingFunction>;

// The node that brings a group's inputs inside (In) or collects its outputs (Out).
struct InterfaceId {
    GroupId group_id;
    common::Direction direction = common::Direction::In;
    bool operator==(const InterfaceId&) const = default;
};
// The external properties node of a group; id is the group's.
struct ExternalPropertiesId {
    Guid id;
    bool operator==(const ExternalPropertiesId&) const = default;
};
// The constant data node of a group; id is the group's.
struct ConstantDatasId {
    Guid id;
    bool operator==(const ConstantDatasId&) const = default;
};
// The constant settings node of a group; id is the group's.
struct ConstantSettingsId {
    Guid id;
    bool operator==(const ConstantSettingsId&) const = default;
};

// One node of the rig graph. The order of the alternatives is stored in files.
using NodeId = std::variant<GroupId, InterfaceId, ExternalPropertiesId, ConstantDatasId, ConstantSettingsId, ObjectId,
                            HyperedgeId, DataId, SettingFunctionId, SettingId>;

// States of the update supplied by the interpolator.
enum class ExternalProperty {
    Fixation = 0,
    IsForwardKinematics = 1,
    KinematicsType = 2,
    InterpolationType = 3,
    IsInterpolation = 4,
    AfterPhysics = 5,
    IsKey = 6,
    IsStretching = 7,
};

// One leaf port of a regular function; attribute_id is the port path.
struct RegularFunctionAttributeId {
    HyperedgeId function_id;
    std::string attribute_id;
    bool operator==(const RegularFunctionAttributeId&) const = default;
};
// The activity input of a regular function.
struct ActivityAttributeId {
    HyperedgeId id;
    bool operator==(const ActivityAttributeId&) const = default;
};
// The value of a data node (its input and its output).
struct RegularDataAttributeId {
    DataId id;
    bool operator==(const RegularDataAttributeId&) const = default;
};
// Whether a data is actual at the start of the update (output only).
struct ActualityAttributeId {
    DataId id;
    bool operator==(const ActualityAttributeId&) const = default;
};
// One element of one parameter of a setting function.
struct SettingFunctionAttributeId {
    SettingFunctionId function_id;
    // Index of the parameter in the function's inputs or outputs.
    std::uint64_t attribute_id = 0;
    // Element inside an array parameter; 0 for a single value.
    std::uint64_t attribute_sub_id = 0;
    bool operator==(const SettingFunctionAttributeId&) const = default;
};
// The value of a setting node.
struct SettingDataAttributeId {
    SettingId id;
    bool operator==(const SettingDataAttributeId&) const = default;
};
// One interface port of a group, seen from outside or inside.
struct GroupAttributeId {
    GroupId group_id;
    Guid attribute_id;
    bool operator==(const GroupAttributeId&) const = default;
};
// One external property of a group's update (output only).
struct ExternalPropertyAttributeId {
    ExternalPropertiesId node_id;
    ExternalProperty property = ExternalProperty::Fixation;
    bool operator==(const ExternalPropertyAttributeId&) const = default;
};
// One constant data offered inside a group (output only).
struct ConstantDataAttributeId {
    ConstantDatasId group_id;
    DataId attribute_id;
    bool operator==(const ConstantDataAttributeId&) const = default;
};
// One constant setting offered inside a group (output only).
struct ConstantSettingAttributeId {
    ConstantSettingsId group_id;
    SettingId attribute_id;
    bool operator==(const ConstantSettingAttributeId&) const = default;
};

// One attribute (port) of one node. The order of the alternatives is stored in files.
using AttributeId =
    std::variant<RegularFunctionAttributeId, ActivityAttributeId, RegularDataAttributeId, ActualityAttributeId,
                 SettingFunctionAttributeId, SettingDataAttributeId, GroupAttributeId, ExternalPropertyAttributeId,
                 ConstantDataAttributeId, ConstantSettingAttributeId>;

// The node the attribute belongs to; both sides of a group port belong to the group.
NodeId toNodeId(const AttributeId& attribute);
// The key Guid of the attribute: its owner's, or the constant's own id for constants.
Guid toGuid(const AttributeId& attribute);
// The Guid a node id holds (the group id for an interface node).
Guid toGuid(const NodeId& node);

// The 64-bit combining step of boost::hash_combine.
inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 12) + (seed >> 4));
}

// Hash of node ids, consistent with their equality.
struct NodeIdHash {
    std::size_t operator()(const NodeId& node) const noexcept {
        return hashCombine(hashGuid(toGuid(node)), node.index());
    }
};
// Hash of attribute ids, consistent with their equality. The ports of one node share its key
// Guid, so the port itself joins the hash: the pins of a large group or the elements of a long
// array would otherwise share one bucket of the connection indices.
struct AttributeIdHash {
    std::size_t operator()(const AttributeId& attribute) const noexcept {
        std::size_t port = 0;
        if (const auto* pin = std::get_if<GroupAttributeId>(&attribute)) {
            port = hashGuid(pin->attribute_id);
        } else if (const auto* function = std::get_if<RegularFunctionAttributeId>(&attribute)) {
            port = std::hash<std::string>{}(function->attribute_id);
        } else if (const auto* setting = std::get_if<SettingFunctionAttributeId>(&attribute)) {
            port = hashCombine(setting->attribute_id, setting->attribute_sub_id);
        }
        return hashCombine(hashCombine(hashGuid(toGuid(attribute)), attribute.index()), port);
    }
};

// An edge from an output attribute to an input attribute.
struct Connection {
    AttributeId source;
    AttributeId destination;
    bool operator==(const Connection&) const = default;
};

// Hash of a connection from the key Guids of its two ends.
std::size_t hash_value(const Connection& connection);
struct ConnectionHash {
    std::size_t operator()(const Connection& connection) const { return hash_value(connection); }
};
// Hash of a function port from its function's Guid and its path.
std::size_t hash_value(const RegularFunctionAttributeId& attribute);

}  // namespace domain::hierarchy_update

template <>
struct std::hash<domain::hierarchy_update::Connection> {
    std::size_t operator()(const domain::hierarchy_update::Connection& c) const { return hash_value(c); }
};
template <>
struct std::hash<domain::hierarchy_update::RegularFunctionAttributeId> {
    std::size_t operator()(const domain::hierarchy_update::RegularFunctionAttributeId& a) const {
        return hash_value(a);
    }
};
