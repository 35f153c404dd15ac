#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <boost/multi_index/global_fun.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/identity.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index_container.hpp>

#include "domain/scene/model/data.h"
#include "domain/scene/model/index_tags.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/model/update_description.h"
#include "domain/scene/setting_node/description.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::index {
struct byNodeId {};
struct bySource {};
struct byDestination {};
struct bySourceGuid {};
struct byDestinationGuid {};
struct byDestinationType {};
struct byConnection {};
struct byRootGroup {};

// The kind of node a node id names.
inline std::type_index typeIndex(const hierarchy_update::NodeId& node) {
    return std::visit([](const auto& id) { return std::type_index(typeid(id)); }, node);
}
}  // namespace domain::index

namespace domain::hierarchy_update {

class HierarchyUpdate;

// Place of a node in the node editor's layout; absent until placed.
using Position = std::optional<Eigen::Vector2i>;

// A regular function of the rig graph: a hyper edge of the update (name, id, registered rig
// node type name and the two port trees, whose array ports carry this instance's element
// counts) with its layout.
struct RegularFunction : scene::model::Update_description::Hypergraph_edge {
    RegularFunction() = default;
    RegularFunction(std::string name, HyperedgeId id, std::string function_name, bool is_convertible = true,
                    Position position = {})
        : is_convertible(is_convertible), position(std::move(position)) {
        this->name = std::move(name);
        this->hyperedge_id = id;
        this->function_name = std::move(function_name);
    }

    // Read by the conversion into the update description.
    bool is_convertible = true;
    Position position;
};

// A setting function of the rig graph.
struct SettingFunction {
    Guid id;
    std::string name;
    // Registered setting node type name.
    std::string function_name;
    // The ports of the type, copied from its description; array_size is this instance's count.
    std::vector<setting_node::Description::Input> inputs;
    std::vector<setting_node::Description::Output> outputs;
    // Ids of the settings the outputs produce, one per output.
    std::vector<Guid> output_ids;
    bool is_convertible = true;
    Position position;
};

// Layout record of a data node.
struct RegularData : scene::model::Data {
    // The group that held the node when the record was made.
    GroupId group;
    Position position;
};

// Layout record of a setting node.
struct SettingData : scene::model::Setting {
    using id_type = SettingId;
    // The group that held the node when the record was made.
    GroupId group;
    Position position;
};

// A scene object with an update of its own, whose nodes live under rootGroupId.
struct Object {
    ObjectId id;
    GroupId rootGroupId;
};

namespace detail {
namespace mi = boost::multi_index;
inline Guid sourceGuid(const Connection& c) {
    return toGuid(c.source);
}
inline Guid destinationGuid(const Connection& c) {
    return toGuid(c.destination);
}
inline std::type_index destinationTypeIndex(const Connection& c) {
    return std::visit([](const auto& a) { return std::type_index(typeid(a)); }, c.destination);
}
}  // namespace detail

// A group of nodes with its interface ports.
struct Group {
    // One interface port; its id is stable while names and order change.
    struct Attribute {
        Guid id;
        std::string name;
    };
    using Attributes = boost::multi_index_container<
        Attribute, detail::mi::indexed_by<
                       detail::mi::hashed_unique<detail::mi::tag<index::byId>,
                                                 detail::mi::member<Attribute, Guid, &Attribute::id>, std::hash<Guid>>,
                       detail::mi::hashed_unique<detail::mi::tag<index::byName>,
                                                 detail::mi::member<Attribute, std::string, &Attribute::name>>,
                       detail::mi::random_access<detail::mi::tag<index::Sequence>>>>;
    using Nodes = boost::multi_index_container<
        NodeId,
        detail::mi::indexed_by<
            detail::mi::hashed_unique<detail::mi::tag<index::byNodeId>, detail::mi::identity<NodeId>, NodeIdHash>,
            detail::mi::hashed_non_unique<detail::mi::tag<index::byType>,
                                          detail::mi::global_fun<const NodeId&, std::type_index, &index::typeIndex>>,
            detail::mi::random_access<detail::mi::tag<index::Sequence>>>>;

    Group() = default;
    // An empty group without positions.
    Group(std::string name, GroupId id) : id(id), name(std::move(name)) {}

    GroupId id;
    std::string name;
    Attributes inputs;
    Attributes outputs;
    // Nodes directly inside the group.
    Nodes nodes;
    // The group node in its parent's layout.
    Position position;
    // The external properties node inside the group.
    Position externalPosition;
    // The input and output interface nodes inside the group.
    Position inPosition;
    Position outPosition;

    // Every node at or below this group's level (into sub-groups and object updates) that
    // satisfies predicate; the order is unspecified. Throws like update's lookups for a listed
    // group or object without a record.
    std::vector<NodeId> deepFindNodes(const std::function<bool(const NodeId&)>& predicate,
                                      const HierarchyUpdate& update) const;
    // The first node found the same way, this group's own level first.
    std::optional<NodeId> deepFindNode(const std::function<bool(const NodeId&)>& predicate,
                                       const HierarchyUpdate& update) const;
    // The interface port with id (inputs first); found is left untouched when there is none.
    bool tryToFindAttribute(const Guid& id, std::pair<common::Direction, Attribute>& found) const;
};

}  // namespace domain::hierarchy_update
