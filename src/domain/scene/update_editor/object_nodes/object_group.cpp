#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_model_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;

Group::Nodes ObjectGroup::nodes() const {
    auto* editor = this->editor();
    const NodeFactory factory(editor);
    Nodes result;
    for (const NodeId& member : getGroup().nodes.get<index::Sequence>()) {
        if (const auto* sub = std::get_if<hu::GroupId>(&member)) {
            result.insert(std::make_shared<ObjectGroup>(*sub, editor));
        } else {
            result.insert(factory.create(member));
        }
    }
    if (!isRoot()) {
        result.insert(inputInterfaceNode());
        result.insert(outputInterfaceNode());
    }
    result.insert(constantDatas());
    result.insert(constantSettings());
    return result;
}

std::shared_ptr<Object> ObjectGroup::createObject(const std::string& name) {
    return createObject(name, hu::ObjectId(Guid::generateGuid()));
}

std::shared_ptr<Object> ObjectGroup::createObject(const std::string& name, const hu::ObjectId& id) {
    checkNewNodeName(name);
    auto& editor = ed();
    const hu::ObjectId created = UpdateModelEditor(editor).addObject(name, groupId(), id);
    return std::make_shared<Object>(created, &editor);
}

std::shared_ptr<ObjectGroup> ObjectGroup::createSubObjectGroup(const std::string& name) {
    checkNewNodeName(name);
    auto& editor = ed();
    const hu::GroupId id(Guid::generateGuid());
    editor.update().newGroup(name, id);
    editor.update().setNodeToGroup(groupId(), id);
    return std::make_shared<ObjectGroup>(id, &editor);
}

std::unordered_set<std::shared_ptr<Object>> ObjectGroup::objects() const {
    auto* editor = this->editor();
    std::unordered_set<std::shared_ptr<Object>> result;
    const auto [first, last] = getGroup().nodes.get<index::byType>().equal_range(std::type_index(typeid(hu::ObjectId)));
    for (auto it = first; it != last; ++it) result.insert(NodeFactory(editor).create(std::get<hu::ObjectId>(*it)));
    return result;
}

std::unordered_set<std::shared_ptr<ObjectGroup>> ObjectGroup::objectGroups() const {
    auto* editor = this->editor();
    std::unordered_set<std::shared_ptr<ObjectGroup>> result;
    const auto [first, last] = getGroup().nodes.get<index::byType>().equal_range(std::type_index(typeid(hu::GroupId)));
    for (auto it = first; it != last; ++it) {
        result.insert(std::make_shared<ObjectGroup>(std::get<hu::GroupId>(*it), editor));
    }
    return result;
}

namespace {
bool removesSomething(const NodeId& id) {
    return std::holds_alternative<hu::GroupId>(id) || std::holds_alternative<hu::ObjectId>(id);
}
}  // namespace

ModelEntityIds ObjectGroup::removeNode(const NodeId& id) {
    if (removesSomething(id)) checkMember(id);
    return removeNodeUnchecked(id);
}

ModelEntityIds ObjectGroup::removeNodeUnchecked(const NodeId& id) {
    if (const auto* group = std::get_if<hu::GroupId>(&id)) return removeGroup(*group);
    if (const auto* object = std::get_if<hu::ObjectId>(&id)) {
        ed().closingOutputConnections({*object});
        return {ModelEntityId(*object)};
    }
    throw std::logic_error(
        fmt::format("Unsupported type of the node with name: {}", NodeFactory(editor()).create(id)->name()));
}

}  // namespace domain::update_editor
