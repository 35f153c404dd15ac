#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"

#include <stdexcept>

#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;
using common::Direction;

std::shared_ptr<NodeAttribute> AttributeFactory::create(const hu::AttributeId& id, Direction direction) const {
    return std::visit([&](const auto& typed) -> std::shared_ptr<NodeAttribute> { return create(typed, direction); },
                      id);
}

std::shared_ptr<RegularFunctionAttribute> AttributeFactory::create(const hu::RegularFunctionAttributeId& id,
                                                                   Direction direction) const {
    return std::make_shared<RegularFunctionAttribute>(id, direction, editor_);
}
std::shared_ptr<ActivityAttribute> AttributeFactory::create(const hu::ActivityAttributeId& id,
                                                            Direction direction) const {
    if (direction == Direction::Out) {
        throw std::logic_error("It's impossible to create ActivityAttribute with Out direction");
    }
    return create(id);
}
std::shared_ptr<RegularDataAttribute> AttributeFactory::create(const hu::RegularDataAttributeId& id,
                                                               Direction direction) const {
    return std::make_shared<RegularDataAttribute>(id, direction, editor_);
}
std::shared_ptr<ActualityAttribute> AttributeFactory::create(const hu::ActualityAttributeId& id,
                                                             Direction direction) const {
    if (direction == Direction::In) {
        throw std::logic_error("It's impossible to create ActualityAttribute with In direction");
    }
    return create(id);
}
std::shared_ptr<SettingFunctionAttribute> AttributeFactory::create(const hu::SettingFunctionAttributeId& id,
                                                                   Direction direction) const {
    return std::make_shared<SettingFunctionAttribute>(id, direction, editor_);
}
std::shared_ptr<SettingDataAttribute> AttributeFactory::create(const hu::SettingDataAttributeId& id,
                                                               Direction direction) const {
    if (direction == Direction::In) {
        throw std::logic_error("It's impossible to create SettingDataAttribute with In direction");
    }
    return create(id);
}
std::shared_ptr<InterfaceAttribute> AttributeFactory::create(const hu::GroupAttributeId& id,
                                                             Direction direction) const {
    const hu::Group& group = editor_->update().groupById(id.group_id);
    const auto& list = direction == Direction::In ? group.inputs : group.outputs;
    const auto side = list.get<index::byId>().count(id.attribute_id) ? InterfaceAttribute::Side::GroupSide
                                                                     : InterfaceAttribute::Side::InterfaceSide;
    return std::make_shared<InterfaceAttribute>(id, direction, side, editor_);
}
std::shared_ptr<ExternalPropertyAttribute> AttributeFactory::create(const hu::ExternalPropertyAttributeId& id,
                                                                    Direction direction) const {
    if (direction == Direction::In) {
        throw std::logic_error("It's impossible to create SystemPropertyAttribute with In direction");
    }
    return create(id);
}
std::shared_ptr<ConstantDataAttribute> AttributeFactory::create(const hu::ConstantDataAttributeId& id,
                                                                Direction direction) const {
    if (direction == Direction::In) {
        throw std::logic_error("It's impossible to create ConstantDataAttribute with In direction");
    }
    return create(id);
}
std::shared_ptr<ConstantSettingAttribute> AttributeFactory::create(const hu::ConstantSettingAttributeId& id,
                                                                   Direction direction) const {
    if (direction == Direction::In) {
        throw std::logic_error("It's impossible to create ConstantSettingAttribute with In direction");
    }
    return create(id);
}

std::shared_ptr<ActivityAttribute> AttributeFactory::create(const hu::ActivityAttributeId& id) const {
    return std::make_shared<ActivityAttribute>(id.id, editor_);
}
std::shared_ptr<ActualityAttribute> AttributeFactory::create(const hu::ActualityAttributeId& id) const {
    return std::make_shared<ActualityAttribute>(id, editor_);
}
std::shared_ptr<SettingDataAttribute> AttributeFactory::create(const hu::SettingDataAttributeId& id) const {
    return std::make_shared<SettingDataAttribute>(id.id, editor_);
}
std::shared_ptr<ExternalPropertyAttribute> AttributeFactory::create(const hu::ExternalPropertyAttributeId& id) const {
    return std::make_shared<ExternalPropertyAttribute>(id, editor_);
}
std::shared_ptr<ConstantDataAttribute> AttributeFactory::create(const hu::ConstantDataAttributeId& id) const {
    return std::make_shared<ConstantDataAttribute>(id, editor_);
}
std::shared_ptr<ConstantSettingAttribute> AttributeFactory::create(const hu::ConstantSettingAttributeId& id) const {
    return std::make_shared<ConstantSettingAttribute>(id, editor_);
}

}  // namespace domain::update_editor
