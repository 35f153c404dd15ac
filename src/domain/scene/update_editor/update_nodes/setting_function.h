#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/scene/update_editor/node.h"

namespace domain::hierarchy_update {
struct SettingFunction;
}

namespace domain::update_editor {

class SettingFunctionAttribute;

// A setting node instance of the rig graph; always active.
class SettingFunction : public Node {
public:
    SettingFunction(const hierarchy_update::SettingFunctionId& id, UpdateEditor* editor)
        : Node(id, editor), funcId_(id) {}

    std::string name() const override;
    void setName(const std::string& name) override;
    Attributes inputs() const override;
    Attributes outputs() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::SettingFunctionId& funcId() const { return funcId_; }
    std::string functionName() const;
    const hierarchy_update::SettingFunction& settingFunction() const;
    std::vector<std::shared_ptr<SettingFunctionAttribute>> arguments() const;
    std::vector<std::shared_ptr<SettingFunctionAttribute>> results() const;
    // (index, name) of every vector input, whatever its size.
    std::vector<std::pair<std::uint64_t, std::string>> getVectorInputsName() const;
    std::int32_t sizeOfVectorInputs(std::uint64_t index) const;
    // Sizes above the array limit are refused.
    void resizeVectorInputs(std::uint64_t index, std::uint64_t size);
    std::shared_ptr<SettingFunctionAttribute> increaseInputVector(std::uint64_t index);
    void decreaseInputVector(std::uint64_t index);
    // Removes one element of a vector input; later elements take their successors' connections.
    void removeAttribute(const std::shared_ptr<SettingFunctionAttribute>& attribute);
    bool isConvertible() const;
    void setConvertible(bool flag);

private:
    template <class T>
    std::vector<std::shared_ptr<T>> getAttributes(common::Direction direction) const;

    hierarchy_update::SettingFunctionId funcId_;
};

// One element of one parameter of a setting function.
class SettingFunctionAttribute : public NodeAttribute {
public:
    SettingFunctionAttribute(const hierarchy_update::SettingFunctionAttributeId& id, common::Direction direction,
                             UpdateEditor* editor)
        : NodeAttribute(id, direction, editor), originId_(id) {}
    std::string name() const override;
    // False for an input; a lookup failure is logged and reads as false.
    bool isOutTrue() const;
    // The setting that holds an output's value.
    hierarchy_update::SettingId outputId() const;
    const hierarchy_update::SettingFunctionId& funcId() const { return originId_.function_id; }
    std::uint64_t getIndex() const { return originId_.attribute_id; }
    std::uint64_t getSubIndex() const { return originId_.attribute_sub_id; }
    const hierarchy_update::SettingFunctionAttributeId& originId() const { return originId_; }

private:
    hierarchy_update::SettingFunctionAttributeId originId_;
};

}  // namespace domain::update_editor
