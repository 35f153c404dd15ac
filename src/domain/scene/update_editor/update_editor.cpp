#include "domain/scene/update_editor/update_editor.h"

#include <stdexcept>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;

UpdateEditor::UpdateEditor(UpdateEditorBaseProvider& provider)
    : provider_(provider), alive_(std::make_shared<int>(0)), activeNodes_(this), connectionObserver_(*this) {}

UpdateEditor::~UpdateEditor() = default;

hu::HierarchyUpdate& UpdateEditor::update() {
    return topology().hierarchyUpdate();
}

std::shared_ptr<ObjectGroup> UpdateEditor::root() {
    return std::make_shared<ObjectGroup>(update().root_group_id, this);
}

std::shared_ptr<Node> UpdateEditor::getNodeById(const hu::NodeId& id) {
    return NodeFactory(this).create(id);
}

void UpdateEditor::deleteNode(const hu::NodeId& id) {
    if (const auto* group = std::get_if<hu::GroupId>(&id); group && *group == update().root_group_id) {
        throw std::logic_error("Unable to delete root group");
    }
    const hu::GroupId parent = update().parentGroupId(id);
    if (parent.isNull()) throw std::invalid_argument("id has invalid value");
    NodeFactory(this).create(parent)->deleteNode(id);
}

void UpdateEditor::addConnection(const hu::Connection& connection) {
    update().addConnection(connection);
}

void UpdateEditor::removeConnection(const hu::Connection& connection) {
    update().removeConnection(connection);
}

std::shared_ptr<Node> UpdateEditor::getNodeCopy(const std::shared_ptr<Node>& node) {
    return NodeFactory(this).create(node->id());
}
std::shared_ptr<ObjectGroup> UpdateEditor::getNodeCopy(const std::shared_ptr<ObjectGroup>& node) {
    return std::make_shared<ObjectGroup>(node->groupId(), this);
}
std::shared_ptr<UpdateGroup> UpdateEditor::getNodeCopy(const std::shared_ptr<UpdateGroup>& node) {
    return std::make_shared<UpdateGroup>(node->groupId(), this);
}
std::shared_ptr<Group> UpdateEditor::getNodeCopy(const std::shared_ptr<Group>& node) {
    return NodeFactory(this).create(node->groupId());
}
std::shared_ptr<RegularFunction> UpdateEditor::getNodeCopy(const std::shared_ptr<RegularFunction>& node) {
    return NodeFactory(this).create(node->funcId());
}
std::shared_ptr<SettingFunction> UpdateEditor::getNodeCopy(const std::shared_ptr<SettingFunction>& node) {
    return NodeFactory(this).create(node->funcId());
}
std::shared_ptr<RegularData> UpdateEditor::getNodeCopy(const std::shared_ptr<RegularData>& node) {
    return NodeFactory(this).create(node->dataId());
}
std::shared_ptr<SettingData> UpdateEditor::getNodeCopy(const std::shared_ptr<SettingData>& node) {
    return NodeFactory(this).create(node->dataId());
}
std::shared_ptr<ExternalProperties> UpdateEditor::getNodeCopy(const std::shared_ptr<ExternalProperties>& node) {
    return NodeFactory(this).create(node->nodeId());
}
std::shared_ptr<InterfaceNode> UpdateEditor::getNodeCopy(const std::shared_ptr<InterfaceNode>& node) {
    return NodeFactory(this).create(node->interfaceId());
}
std::shared_ptr<NodeAttribute> UpdateEditor::getAttributeCopy(const std::shared_ptr<NodeAttribute>& attribute) {
    return AttributeFactory({}, this).create(attribute->id(), attribute->direction());
}
std::shared_ptr<InterfaceAttribute> UpdateEditor::getAttributeCopy(
    const std::shared_ptr<InterfaceAttribute>& attribute) {
    return AttributeFactory({}, this).create(attribute->groupAttributeId(), attribute->direction());
}
std::shared_ptr<RegularFunctionAttribute> UpdateEditor::getAttributeCopy(
    const std::shared_ptr<RegularFunctionAttribute>& attribute) {
    return AttributeFactory({}, this).create(attribute->originId(), attribute->direction());
}
std::shared_ptr<SettingFunctionAttribute> UpdateEditor::getAttributeCopy(
    const std::shared_ptr<SettingFunctionAttribute>& attribute) {
    return AttributeFactory({}, this).create(attribute->originId(), attribute->direction());
}

void UpdateEditor::setAllRegularFunctionsConvertible(bool flag) {
    auto& functions = update().regular_functions;
    const auto& sequence = functions.get<index::Sequence>();
    for (auto it = sequence.begin(); it != sequence.end(); ++it) {
        functions.modify(it, [flag](hu::RegularFunction& f) { f.is_convertible = flag; });
    }
}

void UpdateEditor::setAllSettingFunctionsConvertible(bool flag) {
    auto& functions = update().setting_functions;
    const auto& sequence = functions.get<index::Sequence>();
    for (auto it = sequence.begin(); it != sequence.end(); ++it) {
        functions.modify(it, [flag](hu::SettingFunction& f) { f.is_convertible = flag; });
    }
}

void UpdateEditor::setRegularFunctionConvertible(const hu::HyperedgeId& id, bool flag) {
    update().modify(id, [flag](hu::RegularFunction& f) { f.is_convertible = flag; });
}

void UpdateEditor::setSettingFunctionConvertible(const Guid& id, bool flag) {
    update().modify(hu::SettingFunctionId(id), [flag](hu::SettingFunction& f) { f.is_convertible = flag; });
}

void UpdateEditor::closingOutputConnections(const std::unordered_set<hu::ObjectId>& objectIds) {
    hu::closeOutputConnections(topology(), settings(), objectIds);
}

}  // namespace domain::update_editor
