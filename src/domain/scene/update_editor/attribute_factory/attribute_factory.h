#pragma once

#include <memory>

#include "common/direction.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::update_editor {

class UpdateEditor;
class NodeAttribute;
class RegularFunctionAttribute;
class ActivityAttribute;
class RegularDataAttribute;
class ActualityAttribute;
class SettingFunctionAttribute;
class SettingDataAttribute;
class InterfaceAttribute;
class ExternalPropertyAttribute;
class ConstantDataAttribute;
class ConstantSettingAttribute;

// Turns an attribute id into the wrapper of its kind; refuses the direction a kind never has
// (std::logic_error). The group id plays no part in what is made.
class AttributeFactory {
public:
    AttributeFactory(const hierarchy_update::GroupId& group, UpdateEditor* editor) : group_(group), editor_(editor) {}

    std::shared_ptr<NodeAttribute> create(const hierarchy_update::AttributeId& id, common::Direction direction) const;

    std::shared_ptr<RegularFunctionAttribute> create(const hierarchy_update::RegularFunctionAttributeId& id,
                                                     common::Direction direction) const;
    std::shared_ptr<ActivityAttribute> create(const hierarchy_update::ActivityAttributeId& id,
                                              common::Direction direction) const;
    std::shared_ptr<RegularDataAttribute> create(const hierarchy_update::RegularDataAttributeId& id,
                                                 common::Direction direction) const;
    std::shared_ptr<ActualityAttribute> create(const hierarchy_update::ActualityAttributeId& id,
                                               common::Direction direction) const;
    std::shared_ptr<SettingFunctionAttribute> create(const hierarchy_update::SettingFunctionAttributeId& id,
                                                     common::Direction direction) const;
    std::shared_ptr<SettingDataAttribute> create(const hierarchy_update::SettingDataAttributeId& id,
                                                 common::Direction direction) const;
    // GroupSide when the id is in its group's list for direction, else InterfaceSide.
    std::shared_ptr<InterfaceAttribute> create(const hierarchy_update::GroupAttributeId& id,
                                               common::Direction direction) const;
    std::shared_ptr<ExternalPropertyAttribute> create(const hierarchy_update::ExternalPropertyAttributeId& id,
                                                      common::Direction direction) const;
    std::shared_ptr<ConstantDataAttribute> create(const hierarchy_update::ConstantDataAttributeId& id,
                                                  common::Direction direction) const;
    std::shared_ptr<ConstantSettingAttribute> create(const hierarchy_update::ConstantSettingAttributeId& id,
                                                     common::Direction direction) const;

    // The kinds of fixed direction, without a check.
    std::shared_ptr<ActivityAttribute> create(const hierarchy_update::ActivityAttributeId& id) const;
    std::shared_ptr<ActualityAttribute> create(const hierarchy_update::ActualityAttributeId& id) const;
    std::shared_ptr<SettingDataAttribute> create(const hierarchy_update::SettingDataAttributeId& id) const;
    std::shared_ptr<ExternalPropertyAttribute> create(const hierarchy_update::ExternalPropertyAttributeId& id) const;
    std::shared_ptr<ConstantDataAttribute> create(const hierarchy_update::ConstantDataAttributeId& id) const;
    std::shared_ptr<ConstantSettingAttribute> create(const hierarchy_update::ConstantSettingAttributeId& id) const;

    const hierarchy_update::GroupId& group() const { return group_; }

private:
    hierarchy_update::GroupId group_;
    UpdateEditor* editor_;
};

}  // namespace domain::update_editor
