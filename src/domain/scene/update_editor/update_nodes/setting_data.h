#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "domain/scene/model/setting.h"
#include "domain/scene/update_editor/node.h"

namespace domain::update_editor {

class SettingDataAttribute;

// A setting node: one model Setting that feeds setting functions.
class SettingData : public Node {
public:
    SettingData(const hierarchy_update::SettingId& id, UpdateEditor* editor) : Node(id, editor), dataId_(id) {}

    std::string name() const override;
    void setName(const std::string& name) override;
    Attributes inputs() const override { return {}; }
    Attributes outputs() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::SettingId& dataId() const { return dataId_; }
    const scene::model::Setting& data() const;
    scene::model::Setting::Mode mode() const;
    std::shared_ptr<SettingDataAttribute> output() const;
    scene::model::Setting::Value value() const;
    scene::model::Setting::Value value(std::uint64_t frame) const;
    void setValue(const scene::model::Setting::Value& value);
    void setValue(const scene::model::Setting::Value& value, std::uint64_t frame);

private:
    hierarchy_update::SettingId dataId_;
};

class SettingDataAttribute : public NodeAttribute {
public:
    SettingDataAttribute(const hierarchy_update::SettingId& id, UpdateEditor* editor)
        : NodeAttribute(hierarchy_update::SettingDataAttributeId{id}, common::Direction::Out, editor), originId_(id) {}
    std::string name() const override;
    const hierarchy_update::SettingId& originId() const { return originId_; }

private:
    hierarchy_update::SettingId originId_;
};

}  // namespace domain::update_editor
