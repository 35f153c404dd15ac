#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/uuid/random_generator.hpp>
#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace access = scene::model::access;
using common::Direction;

namespace {

using AttributeSet = std::unordered_set<AttributeId, hu::AttributeIdHash>;
using AttributeMap = std::unordered_map<AttributeId, AttributeId, hu::AttributeIdHash>;
using NodeIds = std::unordered_set<NodeId, hu::NodeIdHash>;

// Fictive nodes that belong to their group and never move out of it.
bool staysWithGroup(const NodeId& id) {
    return std::holds_alternative<hu::InterfaceId>(id) || std::holds_alternative<hu::ExternalPropertiesId>(id) ||
           std::holds_alternative<hu::ConstantDatasId>(id) || std::holds_alternative<hu::ConstantSettingsId>(id);
}

// The node an attribute belongs to as its group lists it: an object's pins are its root
// group's, while the group above lists the object.
NodeId listedOwner(const hu::HierarchyUpdate& graph, const AttributeId& attribute) {
    NodeId owner = hu::toNodeId(attribute);
    if (auto object = graph.objectIdIfRootUpdate(owner)) owner = *object;
    return owner;
}

// Source ids of a group's constant and external-property outputs, found the way the constant
// nodes name them: by the name of the constant.
class FictiveSources {
public:
    FictiveSources(UpdateEditor& editor, const hu::GroupId& target) : editor_(editor), target_(target) {}

    // The output of the target group that stands in for source, if source is one of the
    // fictive outputs and the target offers it. Throws "data({}) not found" for a constant
    // data the model lacks.
    std::optional<AttributeId> standIn(const AttributeId& source) {
        if (const auto* property = std::get_if<hu::ExternalPropertyAttributeId>(&source)) {
            return hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{target_.guid()}, property->property};
        }
        if (const auto* constant = std::get_if<hu::ConstantDataAttributeId>(&source)) {
            const std::string& name = access::data::get(constant->attribute_id, editor_.topology()).name;
            const auto& byObject = editor_.topology().data().get<index::byObjectId>();
            const auto [first, last] = byObject.equal_range(hu::ObjectId{});
            for (auto it = first; it != last; ++it) {
                if (it->name == name) return hu::ConstantDataAttributeId{hu::ConstantDatasId{target_.guid()}, it->id};
            }
            throw std::runtime_error("Couldn't find attribute with name " + name);
        }
        if (const auto* constant = std::get_if<hu::ConstantSettingAttributeId>(&source)) {
            const auto* setting = access::setting::find(constant->attribute_id, editor_.topology());
            if (setting == nullptr) return std::nullopt;
            const auto& byObject = editor_.topology().settings().get<index::byObjectId>();
            const auto [first, last] = byObject.equal_range(hu::ObjectId{});
            for (auto it = first; it != last; ++it) {
                if (it->name == setting->name) {
                    return hu::ConstantSettingAttributeId{hu::ConstantSettingsId{target_.guid()}, it->id};
                }
            }
            throw std::runtime_error("Couldn't find attribute with name " + setting->name);
        }
        return std::nullopt;
    }

private:
    UpdateEditor& editor_;
    hu::GroupId target_;
};

// The pins that grouping adds to the new group, named and identified as addInput and addOutput
// would name them, and stored in one edit of the group: one edit per pin would copy the
// growing pin lists once per pin.
class NewPins {
public:
    NewPins(hu::HierarchyUpdate& graph, const hu::GroupId& group) : graph_(graph), group_(group) {
        const hu::Group& stored = graph.groupById(group);
        for (const auto& pin : stored.inputs) names_[0].insert(pin.name);
        for (const auto& pin : stored.outputs) names_[1].insert(pin.name);
    }

    // A new pin of the input (In) or output list; a taken name gets the first free "{}_{}".
    AttributeId add(const std::string& name, Direction list) {
        if (name.empty()) throw std::runtime_error("Couldn't create attribute. Name is empty");
        const std::size_t side = list == Direction::In ? 0 : 1;
        auto& names = names_[side];
        std::string unique = name;
        if (names.contains(unique)) {
            // Names are only added while grouping, so the first free counter never goes down.
            std::size_t& counter = counters_[side][name];
            do {
                unique = fmt::format("{}_{}", name, ++counter);
            } while (names.contains(unique));
        }
        names.insert(unique);
        // A system call per id, as Guid::generateGuid makes, would cost more than the rest of
        // the pin: one seeded generator per thread.
        thread_local boost::uuids::random_generator_mt19937 generator;
        const Guid id(generator());
        pins_[side].push_back(hu::Group::Attribute{id, std::move(unique)});
        return hu::GroupAttributeId{group_, id};
    }

    // Appends the pins made so far to the stored group g, in the order they were made.
    void appendTo(hu::Group& g) {
        for (auto& pin : pins_[0]) g.inputs.get<index::Sequence>().push_back(std::move(pin));
        for (auto& pin : pins_[1]) g.outputs.get<index::Sequence>().push_back(std::move(pin));
        pins_[0].clear();
        pins_[1].clear();
    }
    // appendTo in an edit of its own.
    void store() {
        if (pins_[0].empty() && pins_[1].empty()) return;
        hu::GroupsModifier(graph_, false).modify(group_, [&](hu::Group& g) { appendTo(g); });
    }

private:
    hu::HierarchyUpdate& graph_;
    hu::GroupId group_;
    std::unordered_set<std::string> names_[2];
    std::unordered_map<std::string, std::size_t> counters_[2];
    std::vector<hu::Group::Attribute> pins_[2];
};

bool isFictiveSource(const AttributeId& id) {
    return std::holds_alternative<hu::ExternalPropertyAttributeId>(id) ||
           std::holds_alternative<hu::ConstantDataAttributeId>(id) ||
           std::holds_alternative<hu::ConstantSettingAttributeId>(id);
}

}  // namespace

std::shared_ptr<Group> Group::group(const Nodes& nodes, const std::string& name) {
    auto& editor = ed();
    auto& graph = editor.update();
    for (const auto& node : nodes) {
        if (!node) throw std::invalid_argument("The node argument is null");
        const auto parent = node->parentGroup();
        if (!parent || !(parent->groupId() == groupId_)) {
            throw std::invalid_argument(fmt::format("Node with name {} has another parent", node->name()));
        }
    }
    // This group's In and Out nodes stay too: moving them would carry pins of this group into
    // the new one.
    std::vector<std::shared_ptr<Node>> moved;
    NodeIds movedIds;
    for (const auto& node : nodes) {
        if (!staysWithGroup(node->id()) && movedIds.insert(node->id()).second) moved.push_back(node);
    }
    if (moved.empty()) return createGroup(name);
    // What createGroup does, except that the new group joins this group's node list in the edit
    // that takes the moved nodes out of it: each edit copies the record.
    checkNewNodeName(name);
    const hu::GroupId createdId(Guid::generateGuid());
    graph.newGroup(name, createdId);
    graph.parentGroupIds.emplace(createdId, groupId_);
    const AttributeFactory factory({}, &editor);
    FictiveSources fictive(editor, createdId);

    AttributeMap inputPins, outputPins;
    std::vector<hu::Connection> added;
    std::unordered_set<hu::Connection> removed;
    std::vector<hu::Connection> touched;
    NewPins pins(graph, createdId);
    try {
        for (const auto& node : moved) {
            for (const auto& input : node->inputs()) {
                const AttributeId& a = input->id();
                for (const AttributeId& s : graph.connectedAttributes(a, Direction::In)) {
                    if (isFictiveSource(s)) {
                        if (auto standIn = fictive.standIn(s)) {
                            added.push_back({*standIn, a});
                            removed.insert({s, a});
                        }
                        continue;
                    }
                    if (movedIds.contains(listedOwner(graph, s))) continue;
                    auto pin = inputPins.find(s);
                    if (pin == inputPins.end()) {
                        const auto name = factory.create(s, Direction::Out)->node()->name();
                        pin = inputPins.emplace(s, pins.add(name, Direction::In)).first;
                        added.push_back({s, pin->second});
                    }
                    added.push_back({pin->second, a});
                    removed.insert({s, a});
                }
            }
        }
        for (const auto& node : moved) {
            for (const auto& output : node->outputs()) {
                const AttributeId& o = output->id();
                for (const AttributeId& d : graph.connectedAttributes(o, Direction::Out)) {
                    if (movedIds.contains(listedOwner(graph, d))) {
                        touched.push_back({o, d});
                        continue;
                    }
                    auto pin = outputPins.find(o);
                    if (pin == outputPins.end()) {
                        const auto name = factory.create(d, Direction::In)->node()->name();
                        pin = outputPins.emplace(o, pins.add(name, Direction::Out)).first;
                        added.push_back({o, pin->second});
                    }
                    removed.insert({o, d});
                    added.push_back({pin->second, d});
                }
            }
        }
    } catch (...) {
        // A failure leaves the new group and the pins made so far, as making them one by one
        // would.
        graph.setNodeToGroup(groupId_, createdId);
        pins.store();
        throw;
    }
    graph.removeConnections(removed);
    graph.addConnections(std::move(added));
    graph.modifyConnections(std::move(touched), [](hu::Connection&) {});
    // The pins join the new group with its members, in one edit: each edit copies the record.
    hu::GroupsModifier groups(graph, false);
    groups.modify(groupId_, [&](hu::Group& g) {
        g.nodes.get<index::Sequence>().remove_if([&](const NodeId& id) { return movedIds.contains(id); });
        g.nodes.get<index::Sequence>().push_back(createdId);
    });
    std::vector<NodeId> members;
    for (const auto& node : moved) members.push_back(node->id());
    groups.modify(createdId, [&](hu::Group& g) {
        pins.appendTo(g);
        for (const auto& member : members) g.nodes.get<index::Sequence>().push_back(member);
    });
    // What rebuilding the node-to-parent cache from the node lists would give.
    groups.set(createdId, members);
    return NodeFactory(&editor).create(createdId);
}

void UpdateEditor::ungroup(const std::shared_ptr<Group>& group) {
    if (!group) throw std::invalid_argument("The group argument is null");
    if (group->isRoot()) throw std::invalid_argument("Unable to ungroup root group");
    auto& graph = update();
    const hu::GroupId id = group->groupId();
    if (graph.objectIdIfRootUpdate(id)) throw std::invalid_argument("Unable to ungroup object root group");
    const auto parent = group->parentGroup();
    if (!parent) throw std::invalid_argument("Unable to ungroup group without parent");
    const hu::GroupId parentId = parent->groupId();

    // Both sides of a pin share its id: connections into an input pin come from outside and
    // those out of it go inside; an output pin the other way round.
    const auto pinIds = [&](const hu::Group::Attributes& list) {
        std::vector<AttributeId> ids;
        for (const auto& pin : list.get<index::Sequence>()) ids.emplace_back(hu::GroupAttributeId{id, pin.id});
        return ids;
    };
    const NodeId groupNode = id;
    for (const AttributeId& pin : pinIds(graph.groupById(id).inputs)) {
        std::vector<AttributeId> inside;
        for (const AttributeId& destination : graph.connectedAttributes(pin, Direction::Out)) {
            if (hu::toNodeId(destination) == groupNode) {
                for (auto& beyond : graph.connectedAttributes(destination, Direction::Out)) inside.push_back(beyond);
            } else {
                inside.push_back(destination);
            }
        }
        for (const AttributeId& source : graph.connectedAttributes(pin, Direction::In)) {
            for (const AttributeId& destination : inside) graph.addConnection({source, destination});
        }
    }
    std::unordered_set<hu::Connection> throughOutputs;
    for (const AttributeId& pin : pinIds(graph.groupById(id).outputs)) {
        const auto sources = graph.connectedAttributes(pin, Direction::In);
        for (const AttributeId& destination : graph.connectedAttributes(pin, Direction::Out)) {
            for (const AttributeId& source : sources) {
                graph.addConnection({source, destination});
                throughOutputs.insert({source, destination});
            }
        }
    }
    std::vector<NodeId> members;
    for (const NodeId& member : graph.groupById(id).nodes.get<index::Sequence>()) {
        if (!staysWithGroup(member)) members.push_back(member);
    }
    const NodeIds memberSet(members.begin(), members.end());
    // Whether a port, as the end of a connection at G's level, is an input (or an output) of
    // a node of G: a member's port, a member group's outer side of a pin, or the inside of one
    // of G's output pins. One pass over the connections finds what a walk over every node's
    // ports would.
    const auto isPort = [&](const AttributeId& port, bool input) {
        if (const auto* pin = std::get_if<hu::GroupAttributeId>(&port)) {
            const bool isInputPin =
                graph.groupById(pin->group_id).inputs.get<index::byId>().count(pin->attribute_id) != 0;
            if (pin->group_id == id) return input && !isInputPin;
            return isInputPin == input && memberSet.contains(listedOwner(graph, port));
        }
        return memberSet.contains(listedOwner(graph, port));
    };
    FictiveSources fictive(*this, parentId);
    std::vector<AttributeId> fed;
    AttributeSet seen;
    for (const auto& c : graph.connections.get<index::Sequence>()) {
        if (isFictiveSource(c.source) && isPort(c.destination, true) && seen.insert(c.destination).second) {
            fed.push_back(c.destination);
        }
    }
    for (const AttributeId& a : fed) {
        const auto first = graph.connections.get<index::byDestination>().find(a);
        if (!isFictiveSource(first->source)) continue;
        const auto standIn = fictive.standIn(first->source);
        graph.removeConnectionsWithAttribute(a, Direction::In);
        if (standIn) graph.addConnection({*standIn, a});
    }
    std::vector<hu::Connection> touched;
    for (const auto& c : graph.connections.get<index::Sequence>()) {
        if (isPort(c.source, false) && !throughOutputs.contains(c)) touched.push_back(c);
    }
    graph.modifyConnections(std::move(touched), [](hu::Connection&) {});
    // The group goes with every connection of its pins; its members join the parent in the same
    // edit of the parent that takes the group out, as each edit copies the record.
    graph.removeConnections(std::unordered_set<NodeId, hu::NodeIdHash>{groupNode});
    hu::GroupsModifier groups(graph, false);
    groups.modify(parentId, [&](hu::Group& g) {
        g.nodes.get<index::byNodeId>().erase(groupNode);
        for (const NodeId& member : members) g.nodes.get<index::Sequence>().push_back(member);
    });
    groups.groups().erase(groups.groups().get<index::byId>().find(id));
    // What rebuilding the node-to-parent cache from the node lists would give.
    std::erase_if(graph.parentGroupIds, [&](const auto& entry) { return entry.second == id; });
    graph.parentGroupIds.erase(groupNode);
    groups.set(parentId, members);
}

}  // namespace domain::update_editor
