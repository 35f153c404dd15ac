#include "domain/scene/update_editor/node.h"

#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"
#include "logger/scoped_logger.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;

const char* directionText(Direction direction) {
    switch (direction) {
        case Direction::In:
            return "In";
        case Direction::Out:
            return "Out";
        case Direction::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

Direction inverse(Direction direction) {
    if (direction == Direction::In) return Direction::Out;
    if (direction == Direction::Out) return Direction::In;
    return Direction::Unknown;
}

EditorRef::EditorRef(UpdateEditor* editor) : editor_(editor) {
    if (editor != nullptr) alive_ = editor->liveness();
}

UpdateEditor* EditorRef::editor() const {
    if (alive_.expired()) throw std::logic_error("The update editor of this node no longer exists");
    return editor_;
}

// --- Node -------------------------------------------------------------------------------

Node::Node(NodeId id, UpdateEditor* editor) : EditorRef(editor), id_(std::move(id)) {}

void Node::setName(const std::string&) {
    throw std::runtime_error("Couldn't change name for " + fullName());
}

std::shared_ptr<Group> Node::parentGroup() const {
    auto& editor = ed();
    const hu::GroupId parent = editor.update().parentGroupId(id_);
    if (parent.isNull()) return {};
    if (parentObject()) return std::make_shared<UpdateGroup>(parent, &editor);
    return std::make_shared<ObjectGroup>(parent, &editor);
}

std::shared_ptr<Object> Node::parentObject() const {
    auto& editor = ed();
    const hu::ObjectId object = editor.update().parentObjectId(id_);
    if (object.isNull()) return {};
    return std::make_shared<Object>(object, &editor);
}

std::string Node::groupsName() const {
    std::string text;
    for (auto group = parentGroup(); group && !group->isRoot(); group = group->parentGroup()) {
        text = group->name() + "." + text;
    }
    return text;
}

std::shared_ptr<NodeAttribute> Node::attributeByName(const Attributes& attributes, const std::string& name) {
    for (const auto& attribute : attributes) {
        if (attribute->name() == name) return attribute;
    }
    throw std::runtime_error("Couldn't find attribute with name " + name);
}

std::shared_ptr<NodeAttribute> Node::input(const std::string& name) const {
    return attributeByName(inputs(), name);
}

std::shared_ptr<NodeAttribute> Node::output(const std::string& name) const {
    return attributeByName(outputs(), name);
}

bool Node::hasInput(const std::string& name) const {
    for (const auto& attribute : inputs()) {
        if (attribute->name() == name) return true;
    }
    return false;
}

bool Node::hasOutput(const std::string& name) const {
    for (const auto& attribute : outputs()) {
        if (attribute->name() == name) return true;
    }
    return false;
}

Attributes Node::attributes(Direction direction) const {
    if (direction == Direction::In) return inputs();
    if (direction == Direction::Out) return outputs();
    return {};
}

// --- NodeFactory ------------------------------------------------------------------------

std::shared_ptr<Node> NodeFactory::create(const NodeId& id) const {
    return std::visit([this](const auto& typed) -> std::shared_ptr<Node> { return create(typed); }, id);
}

std::shared_ptr<Group> NodeFactory::create(const hu::GroupId& id) const {
    if (editor_->update().hasParentObject(id)) return std::make_shared<UpdateGroup>(id, editor_);
    return std::make_shared<ObjectGroup>(id, editor_);
}
std::shared_ptr<InterfaceNode> NodeFactory::create(const hu::InterfaceId& id) const {
    return std::make_shared<InterfaceNode>(id, editor_);
}
std::shared_ptr<ExternalProperties> NodeFactory::create(const hu::ExternalPropertiesId& id) const {
    return std::make_shared<ExternalProperties>(id, editor_);
}
std::shared_ptr<ConstantDatas> NodeFactory::create(const hu::ConstantDatasId& id) const {
    return std::make_shared<ConstantDatas>(id, editor_);
}
std::shared_ptr<ConstantSettings> NodeFactory::create(const hu::ConstantSettingsId& id) const {
    return std::make_shared<ConstantSettings>(id, editor_);
}
std::shared_ptr<Object> NodeFactory::create(const hu::ObjectId& id) const {
    return std::make_shared<Object>(id, editor_);
}
std::shared_ptr<RegularFunction> NodeFactory::create(const hu::HyperedgeId& id) const {
    return std::make_shared<RegularFunction>(id, editor_);
}
std::shared_ptr<RegularData> NodeFactory::create(const hu::DataId& id) const {
    return std::make_shared<RegularData>(id, editor_);
}
std::shared_ptr<SettingFunction> NodeFactory::create(const hu::SettingFunctionId& id) const {
    return std::make_shared<SettingFunction>(id, editor_);
}
std::shared_ptr<SettingData> NodeFactory::create(const hu::SettingId& id) const {
    return std::make_shared<SettingData>(id, editor_);
}

// --- leaf walk ----------------------------------------------------------------------------

namespace detail {
namespace {

// Whether the node owning the attribute, seen with direction, has a parent group: a pin seen
// from outside lives on the group node, whose parent the root group lacks; every other node
// but the root group's own is inside some group.
bool hasParentGroup(const hu::HierarchyUpdate& graph, const AttributeId& id, Direction direction) {
    if (const auto* pin = std::get_if<hu::GroupAttributeId>(&id)) {
        const hu::Group& group = graph.groupById(pin->group_id);
        const auto& list = direction == Direction::In ? group.inputs : group.outputs;
        const bool groupSide = list.get<index::byId>().count(pin->attribute_id);
        return !groupSide || !graph.parentGroupId(pin->group_id).isNull();
    }
    const std::size_t kind = id.index();
    if (kind >= 7) return true;  // fictive nodes of a group
    return !graph.parentGroupId(hu::toNodeId(id)).isNull();
}

std::vector<AttributeId> connectedIds(const hu::HierarchyUpdate& graph, const AttributeId& id, Direction direction) {
    if (!hasParentGroup(graph, id, direction)) throw std::runtime_error("Parent group doesn't exist");
    return graph.connectedAttributes(id, direction);
}

struct PinSideHash {
    std::size_t operator()(const std::pair<hu::GroupAttributeId, Direction>& key) const noexcept {
        return hu::hashCombine(hashGuid(key.first.attribute_id), static_cast<std::size_t>(key.second));
    }
};

class LeafWalk {
public:
    LeafWalk(const hu::HierarchyUpdate& graph, Direction start, bool firstOnly)
        : graph_(graph), start_(start), firstOnly_(firstOnly) {}

    void run(const AttributeId& id) {
        for (const AttributeId& next : connectedIds(graph_, id, start_)) {
            if (visit(next, inverse(start_)) && firstOnly_) return;
        }
    }
    std::vector<WalkedAttribute> leaves;

private:
    bool visit(const AttributeId& id, Direction direction) {
        const auto* pin = std::get_if<hu::GroupAttributeId>(&id);
        if (direction == Direction::Unknown || direction != start_) {
            if (pin == nullptr) {
                leaves.push_back({id, direction});
                return true;
            }
            if (!entered_.emplace(*pin, direction).second) return false;
            return visit(id, inverse(direction));
        }
        if (pin != nullptr && !entered_.emplace(*pin, direction).second) return false;
        for (const AttributeId& next : connectedIds(graph_, id, direction)) {
            if (visit(next, inverse(direction)) && firstOnly_) return true;
        }
        return false;
    }

    const hu::HierarchyUpdate& graph_;
    Direction start_;
    bool firstOnly_;
    // Pin sides already entered: a loop of pins ends instead of recursing without end.
    std::unordered_set<std::pair<hu::GroupAttributeId, Direction>, PinSideHash> entered_;
};

}  // namespace

std::vector<WalkedAttribute> connectedLeafIds(UpdateEditor& editor, const AttributeId& id, Direction direction,
                                              bool firstOnly) {
    LeafWalk walk(editor.update(), direction, firstOnly);
    walk.run(id);
    return std::move(walk.leaves);
}

}  // namespace detail

// --- NodeAttribute ----------------------------------------------------------------------

NodeAttribute::NodeAttribute(AttributeId id, Direction direction, UpdateEditor* editor)
    : EditorRef(editor), id_(std::move(id)), direction_(direction) {}

std::shared_ptr<Node> NodeAttribute::node() const {
    return NodeFactory(editor()).create(hu::toNodeId(id_));
}

bool NodeAttribute::isActive() const {
    return node()->isActive();
}

Attributes NodeAttribute::connectedLeavesInUndirectedGraph() const {
    return connectedLeaves(false);
}

Attributes NodeAttribute::connectedAttributes() const {
    auto& editor = ed();
    const auto ids = detail::connectedIds(editor.update(), id_, direction_);
    const AttributeFactory factory({}, &editor);
    Attributes result;
    result.reserve(ids.size());
    for (const auto& id : ids) result.push_back(factory.create(id, inverse(direction_)));
    return result;
}

namespace {

// The group holding the attribute's node; "Parent group doesn't exist" when there is none
// (an attribute of the root group itself).
std::shared_ptr<Group> parentGroupOf(const NodeAttribute& attribute) {
    auto group = attribute.node()->parentGroup();
    if (!group) throw std::runtime_error("Parent group doesn't exist");
    return group;
}

// Whether adding source -> destination, both pins, closes a loop of pins: value flows from a
// pin to the pins its id feeds, so a loop exists when destination already reaches source.
bool closesPinLoop(const hu::HierarchyUpdate& graph, const hu::Connection& connection) {
    const auto* source = std::get_if<hu::GroupAttributeId>(&connection.source);
    const auto* destination = std::get_if<hu::GroupAttributeId>(&connection.destination);
    if (source == nullptr || destination == nullptr) return false;
    std::vector<hu::GroupAttributeId> stack{*destination};
    std::unordered_set<Guid> seen{destination->attribute_id};
    const auto& bySource = graph.connections.get<index::bySource>();
    while (!stack.empty()) {
        const hu::GroupAttributeId pin = stack.back();
        stack.pop_back();
        if (pin == *source) return true;
        const auto [first, last] = bySource.equal_range(AttributeId(pin));
        for (auto it = first; it != last; ++it) {
            const auto* next = std::get_if<hu::GroupAttributeId>(&it->destination);
            if (next != nullptr && seen.insert(next->attribute_id).second) stack.push_back(*next);
        }
    }
    return false;
}

}  // namespace

void NodeAttribute::connect(const std::shared_ptr<NodeAttribute>& other) {
    auto& editor = ed();
    if (other->direction() != Direction::Unknown && other->direction() == direction_) {
        throw std::runtime_error(fmt::format(
            "Couldn't connect attribute with the same direction {0}: from node {1} -> attribute {2} to attribute{3} "
            "-> node {4}",
            directionText(direction_), node()->name(), name(), other->name(), other->node()->name()));
    }
    const hu::Connection connection = getConnectionWith(other->id());
    const auto thisGroup = parentGroupOf(*this);
    const auto otherGroup = parentGroupOf(*other);
    if (!(thisGroup->id() == otherGroup->id())) {
        throw std::runtime_error(
            fmt::format("Couldn't connect nodes {0} and {1} from different groups {2} and {3} for attribute {4}",
                        node()->name(), other->node()->name(), thisGroup->name(), otherGroup->name(), other->name()));
    }
    auto& graph = editor.update();
    if (closesPinLoop(graph, connection)) {
        throw std::runtime_error("It's impossible to connect attributes: loop of group pins");
    }
    editor.connectionObserver().checkConnection(connection);
    if (graph.connections.get<index::byConnection>().count(connection)) {
        VK_LOG(Debug) << fmt::format("Connection between nodes {0} and {1} for attributes {2} and {3} already exists",
                                     node()->name(), other->node()->name(), name(), other->name());
        return;
    }
    graph.addConnection(connection);
}

void NodeAttribute::disconnect() {
    ed().update().removeConnectionsWithAttribute(id_, direction_);
}

void NodeAttribute::disconnect(const std::shared_ptr<NodeAttribute>& other) {
    ed().update().removeConnection(getConnectionWith(other->id()));
}

hu::Connection NodeAttribute::getConnectionWith(const AttributeId& other) const {
    if (direction_ == Direction::In) return {other, id_};
    return {id_, other};
}

Attributes NodeAttribute::connectedLeaves(bool firstOnly) const {
    auto& editor = ed();
    const auto leaves = detail::connectedLeafIds(editor, id_, direction_, firstOnly);
    const AttributeFactory factory({}, &editor);
    Attributes result;
    result.reserve(leaves.size());
    for (const auto& leaf : leaves) result.push_back(factory.create(leaf.id, leaf.direction));
    return result;
}

}  // namespace domain::update_editor
