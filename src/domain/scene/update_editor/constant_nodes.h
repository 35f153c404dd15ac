#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/scene/model/data_value.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/update_editor/node.h"

namespace domain::update_editor {

class ExternalPropertyAttribute;

// The source of the model's constant data values inside one group; its id is the group's.
class ConstantDatas : public Node {
public:
    ConstantDatas(const hierarchy_update::ConstantDatasId& id, UpdateEditor* editor);

    std::string name() const override { return "Constant Datas"; }
    Attributes inputs() const override { return {}; }
    // One per constant data, in the topology's order by owning object.
    Attributes outputs() const override;
    std::shared_ptr<Group> parentGroup() const override;
    Position position() const override { return {}; }
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    bool isFictive() const override { return true; }
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    // Adds a constant unless one of that name and an equal value exists.
    void addData(const std::string& name, const scene::model::DataValue& value);
    const hierarchy_update::ConstantDatasId& constantDatasId() const { return nodeId_; }

private:
    hierarchy_update::ConstantDatasId nodeId_;
};

// The source of the model's constant setting values inside one group.
class ConstantSettings : public Node {
public:
    ConstantSettings(const hierarchy_update::ConstantSettingsId& id, UpdateEditor* editor);

    std::string name() const override { return "Constant Settings"; }
    Attributes inputs() const override { return {}; }
    Attributes outputs() const override;
    std::shared_ptr<Group> parentGroup() const override;
    Position position() const override { return {}; }
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    bool isFictive() const override { return true; }
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    void addSetting(const std::string& name, const scene::model::Setting::Value& value);
    const hierarchy_update::ConstantSettingsId& constantSettingsId() const { return nodeId_; }

private:
    hierarchy_update::ConstantSettingsId nodeId_;
};

// The eight properties of the animation state that a group's rig graph may read.
class ExternalProperties : public Node {
public:
    ExternalProperties(const hierarchy_update::ExternalPropertiesId& id, UpdateEditor* editor);

    std::string name() const override { return "External properties"; }
    Attributes inputs() const override { return {}; }
    Attributes outputs() const override;
    std::shared_ptr<Group> parentGroup() const override;
    // The group's external position.
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    bool isFictive() const override { return true; }
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::ExternalPropertiesId& nodeId() const { return nodeId_; }
    std::vector<std::shared_ptr<ExternalPropertyAttribute>> propertyOutputs() const;

private:
    hierarchy_update::ExternalPropertiesId nodeId_;
};

class ConstantDataAttribute : public NodeAttribute {
public:
    ConstantDataAttribute(const hierarchy_update::ConstantDataAttributeId& id, UpdateEditor* editor)
        : NodeAttribute(id, common::Direction::Out, editor), originId_(id) {}
    // The constant data's name.
    std::string name() const override;
    const hierarchy_update::ConstantDataAttributeId& originId() const { return originId_; }

private:
    hierarchy_update::ConstantDataAttributeId originId_;
};

class ConstantSettingAttribute : public NodeAttribute {
public:
    ConstantSettingAttribute(const hierarchy_update::ConstantSettingAttributeId& id, UpdateEditor* editor)
        : NodeAttribute(id, common::Direction::Out, editor), originId_(id) {}
    std::string name() const override;
    const hierarchy_update::ConstantSettingAttributeId& originId() const { return originId_; }

private:
    hierarchy_update::ConstantSettingAttributeId originId_;
};

class ExternalPropertyAttribute : public NodeAttribute {
public:
    ExternalPropertyAttribute(const hierarchy_update::ExternalPropertyAttributeId& id, UpdateEditor* editor)
        : NodeAttribute(id, common::Direction::Out, editor), originId_(id) {}
    std::string name() const override;
    const hierarchy_update::ExternalPropertyAttributeId& originId() const { return originId_; }

private:
    hierarchy_update::ExternalPropertyAttributeId originId_;
};

// "fixation", "is_forward_kinematics", ...; "unknown" for any other value.
const char* externalPropertyName(hierarchy_update::ExternalProperty property);

}  // namespace domain::update_editor
