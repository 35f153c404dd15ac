#pragma once

#include <memory>
#include <string>

#include "domain/scene/update_editor/node.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"

namespace domain::update_editor {

class InterfaceAttribute;

// A scene object in the object tree; its rig graph lives in its root update group.
class Object : public Node {
public:
    // Looks the object up at once: "Couldn't find group by Id {}" when the graph lacks it.
    Object(const hierarchy_update::ObjectId& id, UpdateEditor* editor);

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

    const hierarchy_update::ObjectId& objectId() const { return objectId_; }
    std::shared_ptr<InterfaceAttribute> addInput(const std::string& name);
    std::shared_ptr<InterfaceAttribute> addOutput(const std::string& name);
    std::shared_ptr<UpdateGroup> rootGroup() const { return std::make_shared<UpdateGroup>(rootGroup_); }

private:
    hierarchy_update::ObjectId objectId_;
    UpdateGroup rootGroup_;
};

// A group of the object tree: it holds objects and further object groups.
class ObjectGroup : public Group {
public:
    ObjectGroup(const hierarchy_update::GroupId& id, UpdateEditor* editor) : Group(id, editor) {}

    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }
    Nodes nodes() const override;
    std::shared_ptr<Group> createGroup(const std::string& name) override { return createSubObjectGroup(name); }
    ModelEntityIds removeNode(const NodeId& id) override;

    std::shared_ptr<Object> createObject(const std::string& name);
    std::shared_ptr<Object> createObject(const std::string& name, const hierarchy_update::ObjectId& id);
    std::shared_ptr<ObjectGroup> createSubObjectGroup(const std::string& name);
    std::unordered_set<std::shared_ptr<Object>> objects() const;
    std::unordered_set<std::shared_ptr<ObjectGroup>> objectGroups() const;

protected:
    ModelEntityIds removeNodeUnchecked(const NodeId& id) override;
};

}  // namespace domain::update_editor
