#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "domain/scene/update_editor/node.h"

namespace domain::hierarchy_update {
struct Group;
}

namespace domain::update_editor {

class InterfaceAttribute;
class InterfaceNode;
class ConstantDatas;
class ConstantSettings;

// The pin lists of one stored group.
class GroupAttributesHelper : public EditorRef {
public:
    // Which side of a pin a wrapper sees.
    enum class Side { InterfaceSide = 0, GroupSide = 1 };

    GroupAttributesHelper(const hierarchy_update::GroupId& group, UpdateEditor* editor)
        : EditorRef(editor), group_(group) {}

    // One wrapper per entry of the list that direction and side select, in list order.
    std::vector<std::shared_ptr<InterfaceAttribute>> getAttributes(common::Direction direction, Side side) const;
    template <class T>
    std::vector<std::shared_ptr<T>> getAttributesCastTo(common::Direction direction, Side side) const {
        auto all = getAttributes(direction, side);
        return std::vector<std::shared_ptr<T>>(all.begin(), all.end());
    }
    // Built without a lookup.
    std::shared_ptr<InterfaceAttribute> getAttribute(const Guid& id, common::Direction direction, Side side) const;
    // The entry of that name in the list of direction (In: inputs, otherwise outputs).
    std::shared_ptr<InterfaceAttribute> getAttribute(const std::string& name, common::Direction direction,
                                                     Side side) const;
    // Appends a pin named name; refuses an empty or a taken name.
    std::shared_ptr<InterfaceAttribute> createAttribute(const std::string& name, common::Direction direction,
                                                        Side side);
    // Refuses an empty name and a name taken in the list that direction names (In: inputs).
    void checkNewAttributeName(const std::string& name, common::Direction listDirection) const;

private:
    hierarchy_update::GroupId group_;
};

// A view of one group of the rig graph; UpdateGroup and ObjectGroup are its kinds.
class Group : public Node {
public:
    using Predicate = std::function<bool(const std::shared_ptr<Node>&)>;
    using Nodes = std::unordered_set<std::shared_ptr<Node>>;

    Group(const hierarchy_update::GroupId& id, UpdateEditor* editor);

    std::string name() const override;
    void setName(const std::string& name) override;
    bool isActive() const override;
    Attributes inputs() const override;
    Attributes outputs() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;

    // The members and the group's fictive nodes.
    virtual Nodes nodes() const = 0;
    virtual std::shared_ptr<Group> createGroup(const std::string& name) = 0;
    // Removes a member with what hangs on it; a node that is not a member is refused.
    virtual ModelEntityIds removeNode(const NodeId& id) = 0;

    const hierarchy_update::GroupId& groupId() const { return groupId_; }
    const hierarchy_update::Group& getGroup() const;
    bool isRoot() const;
    std::vector<std::shared_ptr<InterfaceAttribute>> interfaceInputs() const;
    std::vector<std::shared_ptr<InterfaceAttribute>> interfaceOutputs() const;
    std::shared_ptr<InterfaceAttribute> interfaceInput(const std::string& name) const;
    std::shared_ptr<InterfaceAttribute> interfaceOutput(const std::string& name) const;
    // A new pin; a taken name gets the first free "{}_{}" suffix.
    std::shared_ptr<InterfaceAttribute> addInput(const std::string& name);
    std::shared_ptr<InterfaceAttribute> addOutput(const std::string& name);
    std::shared_ptr<InterfaceNode> interfaceNode(common::Direction direction) const;
    std::shared_ptr<InterfaceNode> inputInterfaceNode() const;
    std::shared_ptr<InterfaceNode> outputInterfaceNode() const;
    std::shared_ptr<ConstantDatas> constantDatas() const;
    std::shared_ptr<ConstantSettings> constantSettings() const;
    bool hasNode(const std::string& name) const;
    std::shared_ptr<Node> node(const std::string& name) const;
    std::shared_ptr<Node> node(const NodeId& id) const;
    std::shared_ptr<Node> deepFindNode(const Predicate& predicate) const;
    std::vector<std::shared_ptr<Node>> deepFindNodes(const Predicate& predicate) const;
    std::shared_ptr<Node> nodeDeep(const std::string& name) const;
    std::vector<std::shared_ptr<Node>> nodesDeep(const std::string& name) const;
    // The non-fictive, non-group, non-object nodes at any depth.
    Nodes leafChildren() const;
    // Refuses an empty name.
    static void checkNewNodeName(const std::string& name);
    // Deletes a member with the model entities that go with it.
    void deleteNode(const std::shared_ptr<Node>& node);
    void deleteNode(const NodeId& id);
    // Removes a sub-group with everything in it; the model entities it deleted or left.
    ModelEntityIds removeGroup(const hierarchy_update::GroupId& id);
    // Moves nodes (members of this group) into a new sub-group named name, every connection
    // that crosses the new border going through a new pin, so the graph computes what it did.
    // This group's fictive nodes stay where they are. Refuses a node of another group
    // (std::invalid_argument) before anything changes.
    std::shared_ptr<Group> group(const Nodes& nodes, const std::string& name);

    // Typed lookups: by name among nodes(), or at any depth.
    template <class T>
    static std::shared_ptr<T> nodePtrCastTo(const std::shared_ptr<Node>& node);
    template <class T>
    std::shared_ptr<T> nodeWithType(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> nodeWithTypeDeep(const std::string& name) const;
    std::shared_ptr<Node> nodeWithType2(const std::string& typeName, const std::string& name) const;
    std::shared_ptr<Node> nodeWithTypeDeep2(const std::string& typeName, const std::string& name) const;

protected:
    // removeNode without the membership test, for the members of a sub-group being removed.
    virtual ModelEntityIds removeNodeUnchecked(const NodeId& id) = 0;
    // Refuses an id that is not in this group's stored node list.
    void checkMember(const NodeId& id) const;
    GroupAttributesHelper& helper() { return helper_; }
    const GroupAttributesHelper& helper() const { return helper_; }

private:
    std::string uniquePinName(const std::string& name, common::Direction direction) const;

    GroupAttributesHelper helper_;
    hierarchy_update::GroupId groupId_;
};

// The In or Out node inside a group, which shows the group's pins from inside.
class InterfaceNode : public Node {
public:
    InterfaceNode(const hierarchy_update::InterfaceId& id, UpdateEditor* editor);

    std::string name() const override;
    Attributes inputs() const override;
    Attributes outputs() const override;
    std::shared_ptr<Group> parentGroup() const override;
    std::shared_ptr<Object> parentObject() const override;
    Position position() const override;
    void setPosition(std::int32_t x, std::int32_t y) override;
    void clearPosition() override;
    bool isFictive() const override { return true; }
    void accept(NodeVisitor* visitor) override { visitor->visit(this); }
    void accept(NodeVisitor&& visitor) override { visitor.visit(this); }
    void accept(NodeVisitor&& visitor) const override { visitor.visit(this); }

    const hierarchy_update::InterfaceId& interfaceId() const { return interfaceId_; }
    common::Direction direction() const { return interfaceId_.direction; }
    std::vector<std::shared_ptr<InterfaceAttribute>> interfaceAttributes() const;
    // A new pin in this node's list; a taken name is refused.
    std::shared_ptr<InterfaceAttribute> addAttribute(const std::string& name);
    // Erases the pin and every connection of it.
    void removeAttribute(const std::shared_ptr<InterfaceAttribute>& attribute);
    // Puts the pin at position (counted after taking it out); past the end means last.
    void moveAttribute(const std::shared_ptr<InterfaceAttribute>& attribute, std::uint64_t position);

    bool operator==(const InterfaceNode& other) const {
        return interfaceId_ == other.interfaceId_ && interfaceId_.direction != common::Direction::Unknown;
    }

private:
    // inputs for the In node, outputs otherwise.
    bool listIsInputs() const { return interfaceId_.direction == common::Direction::In; }

    GroupAttributesHelper helper_;
    hierarchy_update::InterfaceId interfaceId_;
};

// One side of a group pin.
class InterfaceAttribute : public NodeAttribute {
public:
    using Side = GroupAttributesHelper::Side;

    InterfaceAttribute(const hierarchy_update::GroupAttributeId& id, common::Direction direction, Side side,
                       UpdateEditor* editor)
        : NodeAttribute(id, direction, editor), groupAttributeId_(id), side_(side) {}

    std::string name() const override;
    std::shared_ptr<Node> node() const override;
    bool isActive() const override;
    Attributes connectedLeavesInUndirectedGraph() const override;

    const hierarchy_update::GroupAttributeId& groupAttributeId() const { return groupAttributeId_; }
    Side side() const { return side_; }
    // Renames the pin; a name taken in its list (its own included) is refused.
    void setName(const std::string& name);
    // In for an input pin, Out for an output pin, from either side.
    common::Direction originalDirection() const;
    std::pair<std::string, Guid> getAttribute() const;
    std::shared_ptr<InterfaceNode> interfaceNode() const;
    // The same pin seen from the other side; "Parent group doesn't exist" for a pin of the root
    // group seen from outside.
    std::shared_ptr<InterfaceAttribute> otherSide() const;

private:
    hierarchy_update::GroupAttributeId groupAttributeId_;
    Side side_;
};

}  // namespace domain::update_editor

#include "domain/scene/update_editor/group/typed_lookup.h"
