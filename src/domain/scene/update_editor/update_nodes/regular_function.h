#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/scene/update_editor/node.h"

namespace domain::hierarchy_update {
struct RegularFunction;
}

namespace domain::update_editor {

class RegularFunctionAttribute;
class ActivityAttribute;

// A rig node instance of the rig graph.
class RegularFunction : public Node {
public:
    RegularFunction(const hierarchy_update::HyperedgeId& id, UpdateEditor* editor) : Node(id, editor), funcId_(id) {}

    std::string name() const override;
    void setName(const std::string& name) override;
    // Whether the last activity recalculation selected the function.
    bool isActive() const override;
    // The input ports in port order, then the activity input.
    Attributes inputs() const override;
    Attributes outputs() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::HyperedgeId& funcId() const { return funcId_; }
    std::string functionName() const;
    const hierarchy_update::RegularFunction& regularFunction() const;
    std::vector<std::shared_ptr<RegularFunctionAttribute>> arguments() const;
    std::vector<std::shared_ptr<RegularFunctionAttribute>> results() const;
    std::shared_ptr<ActivityAttribute> activity() const;
    bool isConvertible() const;
    void setConvertible(bool flag);

private:
    template <class T>
    std::vector<std::shared_ptr<T>> getAttributes(common::Direction direction) const;

    hierarchy_update::HyperedgeId funcId_;
};

// One leaf port of a rig node instance, named by its path.
class RegularFunctionAttribute : public NodeAttribute {
public:
    RegularFunctionAttribute(const hierarchy_update::RegularFunctionAttributeId& id, common::Direction direction,
                             UpdateEditor* editor)
        : NodeAttribute(id, direction, editor), originId_(id) {}
    std::string name() const override { return originId_.attribute_id; }
    const hierarchy_update::RegularFunctionAttributeId& originId() const { return originId_; }

private:
    hierarchy_update::RegularFunctionAttributeId originId_;
};

// The input through which a bool setting switches a function on and off.
class ActivityAttribute : public NodeAttribute {
public:
    ActivityAttribute(const hierarchy_update::HyperedgeId& id, UpdateEditor* editor)
        : NodeAttribute(hierarchy_update::ActivityAttributeId{id}, common::Direction::In, editor), originId_(id) {}
    std::string name() const override { return "activity"; }
    const hierarchy_update::HyperedgeId& originId() const { return originId_; }

private:
    hierarchy_update::HyperedgeId originId_;
};

}  // namespace domain::update_editor
