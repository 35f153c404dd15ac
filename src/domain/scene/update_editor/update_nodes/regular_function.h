#pragma once

#include <cstdint>
#include <functional>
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

    // Array ports. side In names the input tree, any other direction the output tree; paths
    // follow the port names ("a.b", "v[2]").
    // The paths of the side's arrays, each before the arrays inside its elements.
    std::vector<std::string> getVectorAttributesNames(common::Direction side) const;
    std::vector<std::string> getVectorInputsName() const;
    std::vector<std::string> getVectorOutputsName() const;
    // The element count; std::runtime_error when path names no array of the side.
    std::int32_t sizeOfVector(const std::string& path, common::Direction side) const;
    std::int32_t sizeOfVectorsInputs(const std::string& path) const;
    std::int32_t sizeOfVectorsOutputs(const std::string& path) const;
    // One attribute per element, in order; empty when path names no array of the side.
    std::vector<std::shared_ptr<RegularFunctionAttribute>> getVectorAttributes(const std::string& path,
                                                                               common::Direction side) const;
    // The three resizes also resize the arrays tied to an input array, and drop every
    // connection of a port they take away.
    void resizeVector(std::uint64_t count, const std::string& path, common::Direction side);
    void resizeVectorInputs(std::uint64_t count, const std::string& path);
    void resizeVectorOutputs(std::uint64_t count, const std::string& path);
    // The new last element.
    std::shared_ptr<RegularFunctionAttribute> increaseVector(const std::string& path, common::Direction side);
    // Takes the last element away; std::length_error for an empty array.
    void decreaseVector(const std::string& path, common::Direction side);
    // Takes one element out of its array; each later element takes over the connections of
    // the one after it.
    void removeAttribute(const std::shared_ptr<RegularFunctionAttribute>& attribute);

private:
    template <class T>
    std::vector<std::shared_ptr<T>> getAttributes(common::Direction direction) const;
    // Runs change on the stored record, then disconnects the ports it took away.
    void editPorts(const std::function<void(hierarchy_update::RegularFunction&)>& change);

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
