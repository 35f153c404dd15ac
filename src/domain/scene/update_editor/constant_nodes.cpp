#include "domain/scene/update_editor/constant_nodes.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
namespace model = scene::model;

namespace {
std::shared_ptr<Group> groupOf(UpdateEditor* editor, const Guid& id) {
    return NodeFactory(editor).create(hu::GroupId(id));
}
}  // namespace

ConstantDatas::ConstantDatas(const hu::ConstantDatasId& id, UpdateEditor* editor) : Node(id, editor), nodeId_(id) {}

Attributes ConstantDatas::outputs() const {
    auto& editor = ed();
    Attributes result;
    const auto [first, last] = editor.topology().data().get<index::byObjectId>().equal_range(hu::ObjectId{});
    for (auto it = first; it != last; ++it) {
        result.push_back(
            std::make_shared<ConstantDataAttribute>(hu::ConstantDataAttributeId{nodeId_, it->id}, &editor));
    }
    return result;
}

std::shared_ptr<Group> ConstantDatas::parentGroup() const {
    return groupOf(editor(), nodeId_.id);
}

void ConstantDatas::setPosition(std::int32_t, std::int32_t) {
    throw std::runtime_error("Couldn't change position for " + fullName());
}

void ConstantDatas::clearPosition() {
    throw std::runtime_error("Couldn't clear position for " + fullName());
}

void ConstantDatas::addData(const std::string& name, const model::DataValue& value) {
    auto& editor = ed();
    model::DataEditorBaseImpl::addConstantData(editor.topology(), editor.statics(), name, value,
                                               hu::DataId(Guid::generateGuid()));
}

ConstantSettings::ConstantSettings(const hu::ConstantSettingsId& id, UpdateEditor* editor)
    : Node(id, editor), nodeId_(id) {}

Attributes ConstantSettings::outputs() const {
    auto& editor = ed();
    Attributes result;
    const auto [first, last] = editor.topology().settings().get<index::byObjectId>().equal_range(hu::ObjectId{});
    for (auto it = first; it != last; ++it) {
        result.push_back(
            std::make_shared<ConstantSettingAttribute>(hu::ConstantSettingAttributeId{nodeId_, it->id}, &editor));
    }
    return result;
}

std::shared_ptr<Group> ConstantSettings::parentGroup() const {
    return groupOf(editor(), nodeId_.id);
}

void ConstantSettings::setPosition(std::int32_t, std::int32_t) {
    throw std::runtime_error("Couldn't change position for " + fullName());
}

void ConstantSettings::clearPosition() {
    throw std::runtime_error("Couldn't clear position for " + fullName());
}

void ConstantSettings::addSetting(const std::string& name, const model::Setting::Value& value) {
    auto& editor = ed();
    model::DataEditorBaseImpl::addConstantSetting(editor.topology(), editor.settings(), name, value,
                                                  hu::SettingId(Guid::generateGuid()));
}

ExternalProperties::ExternalProperties(const hu::ExternalPropertiesId& id, UpdateEditor* editor)
    : Node(id, editor), nodeId_(id) {}

std::vector<std::shared_ptr<ExternalPropertyAttribute>> ExternalProperties::propertyOutputs() const {
    using P = hu::ExternalProperty;
    static constexpr P order[] = {P::Fixation,        P::IsForwardKinematics, P::KinematicsType, P::InterpolationType,
                                  P::IsInterpolation, P::IsStretching,        P::AfterPhysics,   P::IsKey};
    auto* editor = this->editor();
    std::vector<std::shared_ptr<ExternalPropertyAttribute>> result;
    for (const P property : order) {
        result.push_back(
            std::make_shared<ExternalPropertyAttribute>(hu::ExternalPropertyAttributeId{nodeId_, property}, editor));
    }
    return result;
}

Attributes ExternalProperties::outputs() const {
    const auto typed = propertyOutputs();
    return Attributes(typed.begin(), typed.end());
}

std::shared_ptr<Group> ExternalProperties::parentGroup() const {
    return groupOf(editor(), nodeId_.id);
}

Position ExternalProperties::position() const {
    const auto& stored = ed().update().groupById(hu::GroupId(nodeId_.id)).externalPosition;
    if (!stored) return {};
    return std::make_pair(stored->x(), stored->y());
}

void ExternalProperties::setPosition(std::int32_t x, std::int32_t y) {
    hu::GroupsModifier(ed().update(), false).modify(hu::GroupId(nodeId_.id), [x, y](hu::Group& group) {
        group.externalPosition = Eigen::Vector2i(x, y);
    });
}

void ExternalProperties::clearPosition() {
    auto& graph = ed().update();
    if (!graph.groupById(hu::GroupId(nodeId_.id)).externalPosition) return;
    hu::GroupsModifier(graph, false).modify(hu::GroupId(nodeId_.id), [](hu::Group& group) {
        group.externalPosition.reset();
    });
}

std::string ConstantDataAttribute::name() const {
    return model::access::data::get(originId_.attribute_id, ed().topology()).name;
}

std::string ConstantSettingAttribute::name() const {
    const auto* setting = model::access::setting::find(originId_.attribute_id, ed().topology());
    if (setting == nullptr) {
        throw std::runtime_error(fmt::format("Setting with id {} for ConstantSettingAttribute not found",
                                             common::to_string(originId_.attribute_id)));
    }
    return setting->name;
}

std::string ExternalPropertyAttribute::name() const {
    return externalPropertyName(originId_.property);
}

const char* externalPropertyName(hu::ExternalProperty property) {
    switch (property) {
        case hu::ExternalProperty::Fixation:
            return "fixation";
        case hu::ExternalProperty::IsForwardKinematics:
            return "is_forward_kinematics";
        case hu::ExternalProperty::KinematicsType:
            return "kinematics_type";
        case hu::ExternalProperty::InterpolationType:
            return "interpolation_type";
        case hu::ExternalProperty::IsInterpolation:
            return "is_interpolation";
        case hu::ExternalProperty::AfterPhysics:
            return "after_physics";
        case hu::ExternalProperty::IsKey:
            return "is_key";
        case hu::ExternalProperty::IsStretching:
            return "is_stretching";
    }
    return "unknown";
}

}  // namespace domain::update_editor
