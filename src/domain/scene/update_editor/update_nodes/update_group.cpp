#include "domain/scene/update_editor/update_nodes/update_group.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_model_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace model = scene::model;

Group::Nodes UpdateGroup::nodes() const {
    auto* editor = this->editor();
    const NodeFactory factory(editor);
    Nodes result;
    for (const NodeId& member : getGroup().nodes.get<index::Sequence>()) result.insert(factory.create(member));
    result.insert(inputInterfaceNode());
    result.insert(outputInterfaceNode());
    result.insert(externalProperties());
    result.insert(constantDatas());
    result.insert(constantSettings());
    return result;
}

std::shared_ptr<ExternalProperties> UpdateGroup::externalProperties() const {
    return std::make_shared<ExternalProperties>(hu::ExternalPropertiesId{groupId().guid()}, editor());
}

std::shared_ptr<Group> UpdateGroup::createGroup(const std::string& name) {
    return createSubUpdateGroup(name, hu::GroupId(Guid::generateGuid()));
}

std::shared_ptr<UpdateGroup> UpdateGroup::createSubUpdateGroup(const std::string& name, const hu::GroupId& id) {
    checkNewNodeName(name);
    auto& graph = ed().update();
    graph.newGroup(name, id);
    graph.setNodeToGroup(groupId(), id);
    return std::make_shared<UpdateGroup>(id, editor());
}

bool UpdateGroup::isSubUpdateGroup() const {
    const auto object = ed().update().objectIdIfRootUpdate(groupId());
    return !object || object->isNull();
}

std::shared_ptr<RegularFunction> UpdateGroup::createRegularFunction(const std::string& name,
                                                                    const std::string& typeName) {
    checkNewNodeName(name);
    const auto& registry = scene::rig_node::Factory::instance();
    const auto entry = registry.find(typeName);
    if (entry == registry.end()) throw std::runtime_error("Unknown regular function name " + typeName);
    auto& graph = ed().update();
    const hu::HyperedgeId id(Guid::generateGuid());
    hu::RegularFunction record(name, id, typeName);
    record.input = entry->second.input_tree;
    record.output = entry->second.output_tree;
    graph.regular_functions.insert(std::move(record));
    graph.setNodeToGroup(groupId(), id);
    return std::make_shared<RegularFunction>(id, editor());
}

std::shared_ptr<SettingFunction> UpdateGroup::createSettingFunction(const std::string& name,
                                                                    const std::string& typeName) {
    checkNewNodeName(name);
    const auto& registry = setting_node::Factory::instance();
    const auto entry = registry.find(typeName);
    if (entry == registry.end()) throw std::runtime_error(fmt::format("Unknown setting function name: {0}", typeName));
    auto& graph = ed().update();
    hu::SettingFunction record;
    record.id = Guid::generateGuid();
    record.name = name;
    record.function_name = typeName;
    record.inputs = entry->second.description.inputs;
    record.outputs = entry->second.description.outputs;
    for (std::size_t i = 0; i < record.outputs.size(); ++i) record.output_ids.push_back(Guid::generateGuid());
    const hu::SettingFunctionId id(record.id);
    graph.setting_functions.insert(std::move(record));
    graph.setNodeToGroup(groupId(), id);
    return std::make_shared<SettingFunction>(id, editor());
}

std::shared_ptr<RegularData> UpdateGroup::createRegularData(const std::string& name, const model::DataValue& value,
                                                            model::Data::Mode mode) {
    checkNewNodeName(name);
    auto& editor = ed();
    const model::Data data =
        model::DataEditorBaseImpl::addData(editor.topology(), editor.statics(), editor.animation(), groupId(), name,
                                           mode, value, hu::DataId(Guid::generateGuid()));
    return std::make_shared<RegularData>(data.id, &editor);
}

std::shared_ptr<SettingData> UpdateGroup::createSettingData(const std::string& name, const model::Setting::Value& value,
                                                            model::Setting::Mode mode) {
    checkNewNodeName(name);
    auto& editor = ed();
    auto* layers = editor.layers();
    const model::Setting setting =
        model::DataEditorBaseImpl::addSetting(editor.topology(), editor.settings(), layers ? &layers->layers : nullptr,
                                              groupId(), name, value, mode, hu::SettingId(Guid::generateGuid()));
    return std::make_shared<SettingData>(setting.id, &editor);
}

namespace {
template <class Wrapper, class Id>
std::unordered_set<std::shared_ptr<Wrapper>> membersOf(const hu::Group& group, UpdateEditor* editor) {
    std::unordered_set<std::shared_ptr<Wrapper>> result;
    const auto [first, last] = group.nodes.get<index::byType>().equal_range(std::type_index(typeid(Id)));
    for (auto it = first; it != last; ++it) result.insert(NodeFactory(editor).create(std::get<Id>(*it)));
    return result;
}
}  // namespace

std::unordered_set<std::shared_ptr<UpdateGroup>> UpdateGroup::groups() const {
    auto* editor = this->editor();
    std::unordered_set<std::shared_ptr<UpdateGroup>> result;
    const auto [first, last] = getGroup().nodes.get<index::byType>().equal_range(std::type_index(typeid(hu::GroupId)));
    for (auto it = first; it != last; ++it) {
        result.insert(std::make_shared<UpdateGroup>(std::get<hu::GroupId>(*it), editor));
    }
    return result;
}

std::unordered_set<std::shared_ptr<RegularData>> UpdateGroup::regularDatas() const {
    return membersOf<RegularData, hu::DataId>(getGroup(), editor());
}

std::unordered_set<std::shared_ptr<RegularFunction>> UpdateGroup::regularFunctions() const {
    return membersOf<RegularFunction, hu::HyperedgeId>(getGroup(), editor());
}

std::unordered_set<std::shared_ptr<SettingData>> UpdateGroup::settingsDatas() const {
    return membersOf<SettingData, hu::SettingId>(getGroup(), editor());
}

std::unordered_set<std::shared_ptr<SettingFunction>> UpdateGroup::settingFunctions() const {
    return membersOf<SettingFunction, hu::SettingFunctionId>(getGroup(), editor());
}

hu::DataId UpdateGroup::deepFindData(const std::string& name) const {
    const auto found = deepFindNode([&name](const std::shared_ptr<Node>& node) {
        return std::holds_alternative<hu::DataId>(node->id()) && node->name() == name;
    });
    return found ? std::get<hu::DataId>(found->id()) : hu::DataId{};
}

namespace {
// The kinds whose removal takes something away; fictive nodes are left as they are.
bool removesSomething(const NodeId& id) {
    return std::holds_alternative<hu::GroupId>(id) || std::holds_alternative<hu::HyperedgeId>(id) ||
           std::holds_alternative<hu::SettingFunctionId>(id) || std::holds_alternative<hu::DataId>(id) ||
           std::holds_alternative<hu::SettingId>(id);
}
}  // namespace

ModelEntityIds UpdateGroup::removeNode(const NodeId& id) {
    if (std::holds_alternative<hu::ObjectId>(id)) throw std::logic_error("Object can't be in the update group");
    if (removesSomething(id)) checkMember(id);
    return removeNodeUnchecked(id);
}

ModelEntityIds UpdateGroup::removeNodeUnchecked(const NodeId& id) {
    auto& editor = ed();
    ModelEntityIds removed;
    std::visit(
        [&](const auto& typed) {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, hu::GroupId>) {
                removed = removeGroup(typed);
            } else if constexpr (std::is_same_v<T, hu::ObjectId>) {
                throw std::logic_error("Object can't be in the update group");
            } else if constexpr (std::is_same_v<T, hu::HyperedgeId>) {
                editor.update().removeRegularFunction(typed);
            } else if constexpr (std::is_same_v<T, hu::SettingFunctionId>) {
                editor.update().removeSettingFunction(typed);
            } else if constexpr (std::is_same_v<T, hu::DataId>) {
                model::DataEditorBaseImpl::deleteData(editor.topology(), editor.statics(), editor.animation(), typed,
                                                      false);
                removed.insert(ModelEntityId(typed));
            } else if constexpr (std::is_same_v<T, hu::SettingId>) {
                auto* layers = editor.layers();
                model::DataEditorBaseImpl::deleteSetting(editor.topology(), editor.settings(),
                                                         layers ? &layers->layers : nullptr, typed, false);
                removed.insert(ModelEntityId(typed));
            }
        },
        id);
    return removed;
}

}  // namespace domain::update_editor
