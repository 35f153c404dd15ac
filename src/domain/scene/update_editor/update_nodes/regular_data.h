#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "domain/scene/model/data.h"
#include "domain/scene/update_editor/node.h"

namespace domain::update_editor {

class RegularDataAttribute;
class ActualityAttribute;

// A data node: one model Data that the rig graph reads or writes.
class RegularData : public Node {
public:
    RegularData(const hierarchy_update::DataId& id, UpdateEditor* editor) : Node(id, editor), dataId_(id) {}

    std::string name() const override;
    void setName(const std::string& name) override;
    // The one input; refused for Static data.
    Attributes inputs() const override;
    // The value output, then the actuality output.
    Attributes outputs() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::DataId& dataId() const { return dataId_; }
    const scene::model::Data& data() const;
    std::string typeName() const;
    std::shared_ptr<RegularDataAttribute> input() const;
    std::shared_ptr<RegularDataAttribute> output() const;
    std::shared_ptr<ActualityAttribute> actuality() const;
    std::shared_ptr<RegularDataAttribute> attribute(common::Direction direction) const;
    scene::model::Data::Mode mode() const;
    // The static value.
    scene::model::DataValue value() const;
    // The value at a frame (counted from 0).
    scene::model::DataValue value(std::uint64_t frame) const;
    void setValue(const scene::model::DataValue& value);
    void setValue(const scene::model::DataValue& value, std::uint64_t frame);
    scene::model::Data::Lerp_mode getLerpMode() const;
    void setLerpMode(scene::model::Data::Lerp_mode mode);
    void setPeriod(float period);
    void removePeriod();
    std::optional<float> getPeriod() const;
    bool getApplyEulerFilter() const;
    void setApplyEulerFilter(bool flag);
    bool getExplicitLinear() const;
    void setExplicitLinear(bool flag);
    void setStandardDescriptionLink(const std::string& name);
    // The editor's actual marks, not saved.
    void setActual(bool actual);
    bool isActual() const;

private:
    hierarchy_update::DataId dataId_;
};

class RegularDataAttribute : public NodeAttribute {
public:
    RegularDataAttribute(const hierarchy_update::RegularDataAttributeId& id, common::Direction direction,
                         UpdateEditor* editor)
        : NodeAttribute(id, direction, editor), originId_(id.id) {}
    // The data's name.
    std::string name() const override;
    const hierarchy_update::DataId& originId() const { return originId_; }

private:
    hierarchy_update::DataId originId_;
};

// Whether the data is actual at the start of the update; output only.
class ActualityAttribute : public NodeAttribute {
public:
    ActualityAttribute(const hierarchy_update::ActualityAttributeId& id, UpdateEditor* editor)
        : NodeAttribute(id, common::Direction::Out, editor), originId_(id.id) {}
    // "{data name}_actuality".
    std::string name() const override;
    const hierarchy_update::DataId& originId() const { return originId_; }

private:
    hierarchy_update::DataId originId_;
};

}  // namespace domain::update_editor
