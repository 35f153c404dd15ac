#include "domain/scene/update_editor/group/group.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_model_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;
using Side = GroupAttributesHelper::Side;

namespace {

Position toPosition(const hu::Position& stored) {
    if (!stored) return {};
    return std::make_pair(stored->x(), stored->y());
}

// The list a direction selects: In the inputs, anything else the outputs.
const hu::Group::Attributes& listOf(const hu::Group& group, Direction direction) {
    return direction == Direction::In ? group.inputs : group.outputs;
}
hu::Group::Attributes& listOf(hu::Group& group, Direction direction) {
    return direction == Direction::In ? group.inputs : group.outputs;
}

Direction listDirection(Direction direction, Side side) {
    return side == Side::GroupSide ? direction : inverse(direction);
}

}  // namespace

// --- GroupAttributesHelper -------------------------------------------------------------

std::vector<std::shared_ptr<InterfaceAttribute>> GroupAttributesHelper::getAttributes(Direction direction,
                                                                                      Side side) const {
    auto* editor = this->editor();
    const auto& list = listOf(editor->update().groupById(group_), listDirection(direction, side));
    std::vector<std::shared_ptr<InterfaceAttribute>> result;
    result.reserve(list.size());
    for (const auto& entry : list.get<index::Sequence>()) {
        result.push_back(
            std::make_shared<InterfaceAttribute>(hu::GroupAttributeId{group_, entry.id}, direction, side, editor));
    }
    return result;
}

std::shared_ptr<InterfaceAttribute> GroupAttributesHelper::getAttribute(const Guid& id, Direction direction,
                                                                        Side side) const {
    return std::make_shared<InterfaceAttribute>(hu::GroupAttributeId{group_, id}, direction, side, editor());
}

std::shared_ptr<InterfaceAttribute> GroupAttributesHelper::getAttribute(const std::string& name, Direction direction,
                                                                        Side side) const {
    const hu::Group& group = ed().update().groupById(group_);
    const auto& byName = listOf(group, direction).get<index::byName>();
    const auto it = byName.find(name);
    if (it == byName.end()) {
        throw std::runtime_error(fmt::format("Couldn't find attribute {0} for group {1} and direction {2}", name,
                                             group.name, directionText(direction)));
    }
    return getAttribute(it->id, direction, side);
}

void GroupAttributesHelper::checkNewAttributeName(const std::string& name, Direction listDirection) const {
    if (name.empty()) throw std::runtime_error("Couldn't create attribute. Name is empty");
    const auto& list = listOf(ed().update().groupById(group_), listDirection);
    if (list.get<index::byName>().count(name)) {
        throw std::runtime_error("Couldn't create attribute. Name " + name + " is not unique");
    }
}

std::shared_ptr<InterfaceAttribute> GroupAttributesHelper::createAttribute(const std::string& name, Direction direction,
                                                                           Side side) {
    const Direction list = listDirection(direction, side);
    checkNewAttributeName(name, list);
    const Guid id = Guid::generateGuid();
    hu::GroupsModifier(ed().update(), false).modify(group_, [&](hu::Group& group) {
        listOf(group, list).get<index::Sequence>().push_back(hu::Group::Attribute{id, name});
    });
    return getAttribute(id, direction, side);
}

// --- Group ------------------------------------------------------------------------------

Group::Group(const hu::GroupId& id, UpdateEditor* editor) : Node(id, editor), helper_(id, editor), groupId_(id) {}

const hu::Group& Group::getGroup() const {
    return ed().update().groupById(groupId_);
}

std::string Group::name() const {
    return getGroup().name;
}

void Group::setName(const std::string& name) {
    ed().update().modify(groupId_, [&name](hu::Group& group) { group.name = name; });
}

bool Group::isRoot() const {
    return ed().update().root_group_id == groupId_;
}

bool Group::isActive() const {
    const auto ins = interfaceInputs();
    const auto outs = interfaceOutputs();
    if (ins.empty() || outs.empty()) return true;
    for (const auto& pin : ins) {
        if (pin->isActive()) return true;
    }
    for (const auto& pin : outs) {
        if (pin->isActive()) return true;
    }
    return false;
}

Attributes Group::inputs() const {
    return helper_.getAttributesCastTo<NodeAttribute>(Direction::In, Side::GroupSide);
}

Attributes Group::outputs() const {
    return helper_.getAttributesCastTo<NodeAttribute>(Direction::Out, Side::GroupSide);
}

std::vector<std::shared_ptr<InterfaceAttribute>> Group::interfaceInputs() const {
    return helper_.getAttributes(Direction::In, Side::GroupSide);
}

std::vector<std::shared_ptr<InterfaceAttribute>> Group::interfaceOutputs() const {
    return helper_.getAttributes(Direction::Out, Side::GroupSide);
}

std::shared_ptr<InterfaceAttribute> Group::interfaceInput(const std::string& name) const {
    return helper_.getAttribute(name, Direction::In, Side::GroupSide);
}

std::shared_ptr<InterfaceAttribute> Group::interfaceOutput(const std::string& name) const {
    return helper_.getAttribute(name, Direction::Out, Side::GroupSide);
}

std::string Group::uniquePinName(const std::string& name, Direction direction) const {
    const auto& byName = listOf(getGroup(), direction).get<index::byName>();
    if (!byName.count(name)) return name;
    for (std::size_t counter = 1;; ++counter) {
        std::string candidate = fmt::format("{}_{}", name, counter);
        if (!byName.count(candidate)) return candidate;
    }
}

std::shared_ptr<InterfaceAttribute> Group::addInput(const std::string& name) {
    if (isRoot()) throw std::runtime_error("It's impossible to add input for root grop");
    return helper_.createAttribute(uniquePinName(name, Direction::In), Direction::In, Side::GroupSide);
}

std::shared_ptr<InterfaceAttribute> Group::addOutput(const std::string& name) {
    if (isRoot()) throw std::runtime_error("It's impossible to add output for root grop");
    return helper_.createAttribute(uniquePinName(name, Direction::Out), Direction::Out, Side::GroupSide);
}

std::shared_ptr<InterfaceNode> Group::interfaceNode(Direction direction) const {
    return std::make_shared<InterfaceNode>(hu::InterfaceId{groupId_, direction}, editor());
}

std::shared_ptr<InterfaceNode> Group::inputInterfaceNode() const {
    return interfaceNode(Direction::In);
}

std::shared_ptr<InterfaceNode> Group::outputInterfaceNode() const {
    return interfaceNode(Direction::Out);
}

std::shared_ptr<ConstantDatas> Group::constantDatas() const {
    return std::make_shared<ConstantDatas>(hu::ConstantDatasId{groupId_.guid()}, editor());
}

std::shared_ptr<ConstantSettings> Group::constantSettings() const {
    return std::make_shared<ConstantSettings>(hu::ConstantSettingsId{groupId_.guid()}, editor());
}

bool Group::hasNode(const std::string& name) const {
    for (const auto& member : nodes()) {
        if (member->name() == name) return true;
    }
    return false;
}

std::shared_ptr<Node> Group::node(const std::string& name) const {
    for (const auto& member : nodes()) {
        if (member->name() == name) return member;
    }
    throw std::runtime_error(fmt::format("Couldn't find node with name {} in group {}", name, fullName()));
}

std::shared_ptr<Node> Group::node(const NodeId& id) const {
    for (const auto& member : nodes()) {
        if (member->id() == id) return member;
    }
    throw std::runtime_error("Couldn't find node");
}

namespace {

// The groups a deep search enters below one group: its sub-groups and its objects' root groups.
std::vector<hu::GroupId> innerGroups(const hu::HierarchyUpdate& graph, const hu::Group& group) {
    std::vector<hu::GroupId> inner;
    for (const NodeId& member : group.nodes.get<index::Sequence>()) {
        if (const auto* sub = std::get_if<hu::GroupId>(&member)) inner.push_back(*sub);
        if (const auto* object = std::get_if<hu::ObjectId>(&member)) {
            inner.push_back(graph.objectById(*object).rootGroupId);
        }
    }
    return inner;
}

std::shared_ptr<Node> findFirst(UpdateEditor* editor, const hu::GroupId& id, const Group::Predicate& predicate) {
    const auto& graph = editor->update();
    const hu::Group& group = graph.groupById(id);
    const NodeFactory factory(editor);
    for (const NodeId& member : group.nodes.get<index::Sequence>()) {
        auto wrapper = factory.create(member);
        if (predicate(wrapper)) return wrapper;
    }
    for (const auto& inner : innerGroups(graph, group)) {
        if (auto found = findFirst(editor, inner, predicate)) return found;
    }
    return {};
}

void findAll(UpdateEditor* editor, const hu::GroupId& id, const Group::Predicate& predicate,
             std::vector<std::shared_ptr<Node>>& found) {
    const auto& graph = editor->update();
    const hu::Group& group = graph.groupById(id);
    const NodeFactory factory(editor);
    for (const NodeId& member : group.nodes.get<index::Sequence>()) {
        auto wrapper = factory.create(member);
        if (predicate(wrapper)) found.push_back(std::move(wrapper));
    }
    for (const auto& inner : innerGroups(graph, group)) findAll(editor, inner, predicate, found);
}

}  // namespace

std::shared_ptr<Node> Group::deepFindNode(const Predicate& predicate) const {
    return findFirst(editor(), groupId_, predicate);
}

std::vector<std::shared_ptr<Node>> Group::deepFindNodes(const Predicate& predicate) const {
    std::vector<std::shared_ptr<Node>> found;
    findAll(editor(), groupId_, predicate, found);
    return found;
}

std::shared_ptr<Node> Group::nodeDeep(const std::string& name) const {
    return deepFindNode([&name](const std::shared_ptr<Node>& n) { return n->name() == name; });
}

std::vector<std::shared_ptr<Node>> Group::nodesDeep(const std::string& name) const {
    return deepFindNodes([&name](const std::shared_ptr<Node>& n) { return n->name() == name; });
}

Group::Nodes Group::leafChildren() const {
    Nodes result;
    for (const auto& member : nodes()) {
        if (auto group = nodePtrCastTo<UpdateGroup>(member)) {
            result.merge(group->leafChildren());
        } else if (auto objectGroup = nodePtrCastTo<ObjectGroup>(member)) {
            result.merge(objectGroup->leafChildren());
        } else if (auto object = nodePtrCastTo<Object>(member)) {
            result.merge(object->rootGroup()->leafChildren());
        } else if (!member->isFictive()) {
            result.insert(member);
        }
    }
    return result;
}

void Group::checkNewNodeName(const std::string& name) {
    if (name.empty()) throw std::runtime_error("Couldn't create node. Name is empty");
}

void Group::checkMember(const NodeId& id) const {
    if (!getGroup().nodes.get<index::byNodeId>().count(id)) {
        throw std::runtime_error(fmt::format("The node with name: {} isn't a member of this group",
                                             NodeFactory(editor()).create(id)->name()));
    }
}

void Group::deleteNode(const std::shared_ptr<Node>& node) {
    if (!node) throw std::invalid_argument("The node argument is null");
    if (!getGroup().nodes.get<index::byNodeId>().count(node->id())) {
        throw std::runtime_error(fmt::format("The node with name: {} isn't a member of this group", node->name()));
    }
    deleteNode(node->id());
}

void Group::deleteNode(const NodeId& id) {
    auto& editor = ed();
    const ModelEntityIds removed = removeNode(id);
    std::unordered_set<hu::ObjectId> objects;
    scene::model::BehaviourEditorBaseImpl::DataIds datas;
    scene::model::BehaviourEditorBaseImpl::SettingIds settings;
    for (const auto& entity : removed) {
        if (const auto* object = std::get_if<hu::ObjectId>(&entity)) objects.insert(*object);
        if (const auto* data = std::get_if<hu::DataId>(&entity)) datas.insert(*data);
        if (const auto* setting = std::get_if<hu::SettingId>(&entity)) settings.insert(*setting);
    }
    UpdateModelEditor modelEditor(editor);
    if (!objects.empty()) {
        modelEditor.deleteObjects(objects, true);
    } else if (!datas.empty() || !settings.empty()) {
        modelEditor.getBehaviourEditor().deleteFromBehaviours({}, {}, datas, settings);
    }
}

ModelEntityIds Group::removeGroup(const hu::GroupId& id) {
    auto& graph = ed().update();
    std::vector<NodeId> members;
    for (const NodeId& member : graph.groupById(id).nodes.get<index::Sequence>()) members.push_back(member);
    ModelEntityIds removed;
    for (const NodeId& member : members) removed.merge(removeNodeUnchecked(member));
    graph.removeGroupAndConnections(id);
    return removed;
}

Position Group::position() const {
    return toPosition(getGroup().position);
}

void Group::setPosition(std::int32_t x, std::int32_t y) {
    hu::GroupsModifier(ed().update(), false).modify(groupId_, [x, y](hu::Group& group) {
        group.position = Eigen::Vector2i(x, y);
    });
}

void Group::clearPosition() {
    hu::GroupsModifier(ed().update(), false).modify(groupId_, [](hu::Group& group) { group.position.reset(); });
}

std::shared_ptr<Node> Group::nodeWithType2(const std::string& typeName, const std::string& name) const {
    if (typeName == "InterfaceNode") return nodeWithType<InterfaceNode>(name);
    if (typeName == "Object") return nodeWithType<Object>(name);
    if (typeName == "ObjectGroup") return nodeWithType<ObjectGroup>(name);
    if (typeName == "UpdateGroup") return nodeWithType<UpdateGroup>(name);
    if (typeName == "RegularFunction") return nodeWithType<RegularFunction>(name);
    if (typeName == "RegularData") return nodeWithType<RegularData>(name);
    if (typeName == "SettingFunction") return nodeWithType<SettingFunction>(name);
    if (typeName == "SettingData") return nodeWithType<SettingData>(name);
    if (typeName == "ExternalProperties") return nodeWithType<ExternalProperties>(name);
    if (typeName == "ConstantDatas") return nodeWithType<ConstantDatas>(name);
    if (typeName == "ConstantSettings") return nodeWithType<ConstantSettings>(name);
    return {};
}

std::shared_ptr<Node> Group::nodeWithTypeDeep2(const std::string& typeName, const std::string& name) const {
    if (typeName == "InterfaceNode") return nodeWithTypeDeep<InterfaceNode>(name);
    if (typeName == "Object") return nodeWithTypeDeep<Object>(name);
    if (typeName == "ObjectGroup") return nodeWithTypeDeep<ObjectGroup>(name);
    if (typeName == "UpdateGroup") return nodeWithTypeDeep<UpdateGroup>(name);
    if (typeName == "RegularFunction") return nodeWithTypeDeep<RegularFunction>(name);
    if (typeName == "RegularData") return nodeWithTypeDeep<RegularData>(name);
    if (typeName == "SettingFunction") return nodeWithTypeDeep<SettingFunction>(name);
    if (typeName == "SettingData") return nodeWithTypeDeep<SettingData>(name);
    if (typeName == "ExternalProperties") return nodeWithTypeDeep<ExternalProperties>(name);
    if (typeName == "ConstantDatas") return nodeWithTypeDeep<ConstantDatas>(name);
    if (typeName == "ConstantSettings") return nodeWithTypeDeep<ConstantSettings>(name);
    return {};
}

// --- InterfaceNode ----------------------------------------------------------------------

InterfaceNode::InterfaceNode(const hu::InterfaceId& id, UpdateEditor* editor)
    : Node(id, editor), helper_(id.group_id, editor), interfaceId_(id) {}

std::string InterfaceNode::name() const {
    return interfaceId_.direction == Direction::In ? "In" : "Out";
}

Attributes InterfaceNode::inputs() const {
    if (interfaceId_.direction == Direction::In) return {};
    return helper_.getAttributesCastTo<NodeAttribute>(
        interfaceId_.direction == Direction::Out ? Direction::In : Direction::Unknown, Side::InterfaceSide);
}

Attributes InterfaceNode::outputs() const {
    if (interfaceId_.direction == Direction::Out) return {};
    return helper_.getAttributesCastTo<NodeAttribute>(
        interfaceId_.direction == Direction::In ? Direction::Out : Direction::Unknown, Side::InterfaceSide);
}

std::shared_ptr<Group> InterfaceNode::parentGroup() const {
    return NodeFactory(editor()).create(interfaceId_.group_id);
}

std::shared_ptr<Object> InterfaceNode::parentObject() const {
    auto* editor = this->editor();
    const hu::ObjectId object = editor->update().parentObjectId(interfaceId_.group_id);
    if (object.isNull()) return {};
    return std::make_shared<Object>(object, editor);
}

std::vector<std::shared_ptr<InterfaceAttribute>> InterfaceNode::interfaceAttributes() const {
    return helper_.getAttributes(inverse(interfaceId_.direction), Side::InterfaceSide);
}

std::shared_ptr<InterfaceAttribute> InterfaceNode::addAttribute(const std::string& name) {
    return helper_.createAttribute(name, inverse(interfaceId_.direction), Side::InterfaceSide);
}

namespace {
[[noreturn]] void pinNotFound(const Guid& id, const hu::Group& group, Direction direction) {
    throw std::runtime_error(fmt::format("Couldn't find attribute with id {0} for group {1} and direction {2}",
                                         to_string(id), group.name, directionText(direction)));
}
}  // namespace

void InterfaceNode::removeAttribute(const std::shared_ptr<InterfaceAttribute>& attribute) {
    auto& graph = ed().update();
    const Guid pin = attribute->groupAttributeId().attribute_id;
    const Direction list = listIsInputs() ? Direction::In : Direction::Out;
    const hu::Group& group = graph.groupById(interfaceId_.group_id);
    if (!listOf(group, list).get<index::byId>().count(pin)) pinNotFound(pin, group, interfaceId_.direction);
    hu::GroupsModifier(graph, false).modify(interfaceId_.group_id, [&](hu::Group& g) {
        listOf(g, list).get<index::byId>().erase(pin);
    });
    graph.removeConnectionsWithAttribute(hu::GroupAttributeId{interfaceId_.group_id, pin});
}

void InterfaceNode::moveAttribute(const std::shared_ptr<InterfaceAttribute>& attribute, std::uint64_t position) {
    auto& graph = ed().update();
    const Guid pin = attribute->groupAttributeId().attribute_id;
    const Direction list = listIsInputs() ? Direction::In : Direction::Out;
    const hu::Group& group = graph.groupById(interfaceId_.group_id);
    if (!listOf(group, list).get<index::byId>().count(pin)) pinNotFound(pin, group, interfaceId_.direction);
    hu::GroupsModifier(graph, false).modify(interfaceId_.group_id, [&](hu::Group& g) {
        auto& pins = listOf(g, list);
        auto& sequence = pins.get<index::Sequence>();
        const auto moved = pins.project<index::Sequence>(pins.get<index::byId>().find(pin));
        const auto current = static_cast<std::uint64_t>(moved - sequence.begin());
        // A position past the end means last, as n - 1 does.
        const std::uint64_t target = std::min<std::uint64_t>(position, sequence.size() - 1);
        const std::uint64_t before = target < current ? target : target + 1;
        sequence.relocate(sequence.begin() + static_cast<std::ptrdiff_t>(before), moved);
    });
}

Position InterfaceNode::position() const {
    const hu::Group& group = ed().update().groupById(interfaceId_.group_id);
    return toPosition(interfaceId_.direction == Direction::Out ? group.outPosition : group.inPosition);
}

void InterfaceNode::setPosition(std::int32_t x, std::int32_t y) {
    const bool out = interfaceId_.direction == Direction::Out;
    hu::GroupsModifier(ed().update(), false).modify(interfaceId_.group_id, [&](hu::Group& group) {
        (out ? group.outPosition : group.inPosition) = Eigen::Vector2i(x, y);
    });
}

void InterfaceNode::clearPosition() {
    const bool out = interfaceId_.direction == Direction::Out;
    hu::GroupsModifier(ed().update(), false).modify(interfaceId_.group_id, [&](hu::Group& group) {
        (out ? group.outPosition : group.inPosition).reset();
    });
}

// --- InterfaceAttribute -----------------------------------------------------------------

Direction InterfaceAttribute::originalDirection() const {
    return side_ == Side::GroupSide ? direction() : inverse(direction());
}

std::pair<std::string, Guid> InterfaceAttribute::getAttribute() const {
    const hu::Group& group = ed().update().groupById(groupAttributeId_.group_id);
    const Direction original = originalDirection();
    const auto& byId = listOf(group, original).get<index::byId>();
    const auto it = byId.find(groupAttributeId_.attribute_id);
    if (it == byId.end()) pinNotFound(groupAttributeId_.attribute_id, group, original);
    return {it->name, it->id};
}

std::string InterfaceAttribute::name() const {
    return getAttribute().first;
}

void InterfaceAttribute::setName(const std::string& name) {
    auto& graph = ed().update();
    const Direction original = originalDirection();
    const hu::Group& group = graph.groupById(groupAttributeId_.group_id);
    const auto& list = listOf(group, original);
    if (!list.get<index::byId>().count(groupAttributeId_.attribute_id)) {
        pinNotFound(groupAttributeId_.attribute_id, group, original);
    }
    if (list.get<index::byName>().count(name)) {
        throw std::runtime_error(fmt::format("Attribute with name {0} in group {1} already exists", name, group.name));
    }
    hu::GroupsModifier(graph, false).modify(groupAttributeId_.group_id, [&](hu::Group& g) {
        auto& byId = listOf(g, original).get<index::byId>();
        byId.modify(byId.find(groupAttributeId_.attribute_id), [&name](hu::Group::Attribute& a) { a.name = name; });
    });
}

std::shared_ptr<Node> InterfaceAttribute::node() const {
    auto* editor = this->editor();
    if (side_ == Side::GroupSide) return NodeFactory(editor).create(groupAttributeId_.group_id);
    return std::make_shared<InterfaceNode>(hu::InterfaceId{groupAttributeId_.group_id, inverse(direction())}, editor);
}

std::shared_ptr<InterfaceNode> InterfaceAttribute::interfaceNode() const {
    return std::make_shared<InterfaceNode>(hu::InterfaceId{groupAttributeId_.group_id, originalDirection()}, editor());
}

std::shared_ptr<InterfaceAttribute> InterfaceAttribute::otherSide() const {
    auto* editor = this->editor();
    if (side_ == Side::GroupSide && editor->update().parentGroupId(groupAttributeId_.group_id).isNull()) {
        throw std::runtime_error("Parent group doesn't exist");
    }
    return AttributeFactory({}, editor).create(groupAttributeId_, inverse(direction()));
}

bool InterfaceAttribute::isActive() const {
    const auto here = connectedLeaves(false);
    if (std::none_of(here.begin(), here.end(), [](const auto& leaf) { return leaf->isActive(); })) return false;
    const auto there = otherSide()->connectedLeaves(false);
    return std::any_of(there.begin(), there.end(), [](const auto& leaf) { return leaf->isActive(); });
}

Attributes InterfaceAttribute::connectedLeavesInUndirectedGraph() const {
    auto result = connectedLeaves(false);
    auto there = otherSide()->connectedLeaves(false);
    result.insert(result.end(), there.begin(), there.end());
    return result;
}

}  // namespace domain::update_editor
