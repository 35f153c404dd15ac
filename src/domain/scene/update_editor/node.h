#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "common/direction.h"
#include "common/generic_id.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene::model {
struct Behaviour;
}

namespace domain::update_editor {

class UpdateEditor;
class Node;
class NodeAttribute;
class Group;
class Object;
class ObjectGroup;
class UpdateGroup;
class InterfaceNode;
class RegularFunction;
class RegularData;
class SettingFunction;
class SettingData;
class ExternalProperties;
class ConstantDatas;
class ConstantSettings;

using NodeId = hierarchy_update::NodeId;
using AttributeId = hierarchy_update::AttributeId;
// Canvas position (x, y); absent until placed.
using Position = std::optional<std::pair<std::int32_t, std::int32_t>>;
// A model entity that a node removal leaves for the caller to delete, or has deleted.
using ModelEntityId = std::variant<hierarchy_update::DataId, hierarchy_update::SettingId,
                                   common::GenericId<scene::model::Behaviour>, hierarchy_update::ObjectId>;
using ModelEntityIds = std::unordered_set<ModelEntityId>;
using Attributes = std::vector<std::shared_ptr<NodeAttribute>>;

// "In", "Out" or "Unknown".
const char* directionText(common::Direction direction);
// In and Out swapped; Unknown kept.
common::Direction inverse(common::Direction direction);

// Double dispatch over the concrete node kinds; every visit does nothing by default.
class NodeVisitor {
public:
    virtual ~NodeVisitor() = default;
    virtual void visit(InterfaceNode*) {}
    virtual void visit(const InterfaceNode*) {}
    virtual void visit(Object*) {}
    virtual void visit(const Object*) {}
    virtual void visit(ObjectGroup*) {}
    virtual void visit(const ObjectGroup*) {}
    virtual void visit(UpdateGroup*) {}
    virtual void visit(const UpdateGroup*) {}
    virtual void visit(RegularFunction*) {}
    virtual void visit(const RegularFunction*) {}
    virtual void visit(RegularData*) {}
    virtual void visit(const RegularData*) {}
    virtual void visit(SettingFunction*) {}
    virtual void visit(const SettingFunction*) {}
    virtual void visit(SettingData*) {}
    virtual void visit(const SettingData*) {}
    virtual void visit(ExternalProperties*) {}
    virtual void visit(const ExternalProperties*) {}
    virtual void visit(ConstantDatas*) {}
    virtual void visit(const ConstantDatas*) {}
    virtual void visit(ConstantSettings*) {}
    virtual void visit(const ConstantSettings*) {}
};

// What wrappers share: the editor that made them, reached through its liveness token.
class EditorRef {
public:
    explicit EditorRef(UpdateEditor* editor);
    // The editor; std::logic_error "The update editor of this node no longer exists" once
    // it is gone.
    UpdateEditor* editor() const;

protected:
    UpdateEditor& ed() const { return *editor(); }

private:
    UpdateEditor* editor_;
    std::weak_ptr<const void> alive_;
};

// A view of one node of the stored rig graph; reads the graph on every call.
class Node : public EditorRef {
public:
    Node(NodeId id, UpdateEditor* editor);
    virtual ~Node() = default;

    virtual std::string name() const = 0;
    // Refused unless a kind allows renaming.
    virtual void setName(const std::string& name);
    virtual bool isActive() const { return true; }
    virtual Attributes inputs() const = 0;
    virtual Attributes outputs() const = 0;
    virtual std::shared_ptr<Group> parentGroup() const;
    virtual std::shared_ptr<Object> parentObject() const;
    virtual Position position() const = 0;
    virtual void setPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void clearPosition() = 0;
    virtual bool isFictive() const { return false; }
    virtual void accept(NodeVisitor*) {}
    virtual void accept(NodeVisitor&&) {}
    virtual void accept(NodeVisitor&&) const {}

    const NodeId& id() const { return id_; }
    // The names of the enclosing groups below the root, outermost first, each with a point.
    std::string groupsName() const;
    std::string fullName() const { return groupsName() + name(); }
    std::shared_ptr<NodeAttribute> input(const std::string& name) const;
    std::shared_ptr<NodeAttribute> output(const std::string& name) const;
    bool hasInput(const std::string& name) const;
    bool hasOutput(const std::string& name) const;
    Attributes attributes(common::Direction direction) const;
    // The first attribute named name; std::runtime_error when none.
    static std::shared_ptr<NodeAttribute> attributeByName(const Attributes& attributes, const std::string& name);

    bool operator==(const Node& other) const { return id_ == other.id_; }

private:
    NodeId id_;
};

// A view of one attribute (port) of a node.
class NodeAttribute : public EditorRef {
public:
    NodeAttribute(AttributeId id, common::Direction direction, UpdateEditor* editor);
    virtual ~NodeAttribute() = default;

    virtual std::string name() const = 0;
    virtual std::shared_ptr<Node> node() const;
    virtual bool isActive() const;
    virtual Attributes connectedLeavesInUndirectedGraph() const;

    const AttributeId& id() const { return id_; }
    common::Direction direction() const { return direction_; }

    // The attributes joined to this one on its side, with the inverse direction.
    Attributes connectedAttributes() const;
    // Stores the connection after the checks (direction, group, pin loop, rules).
    void connect(const std::shared_ptr<NodeAttribute>& other);
    // Erases every connection of this attribute on its side.
    void disconnect();
    void disconnect(const std::shared_ptr<NodeAttribute>& other);
    hierarchy_update::Connection getConnectionWith(const AttributeId& other) const;
    // The attributes that are not group pins reached through pins; with firstOnly at most one.
    Attributes connectedLeaves(bool firstOnly) const;

    bool operator==(const NodeAttribute& other) const {
        return id_ == other.id_ && direction_ == other.direction_ && direction_ != common::Direction::Unknown;
    }

private:
    AttributeId id_;
    common::Direction direction_;
};

// Makes the wrapper of a node id's kind.
class NodeFactory {
public:
    explicit NodeFactory(UpdateEditor* editor) : editor_(editor) {}

    std::shared_ptr<Node> create(const NodeId& id) const;
    // UpdateGroup when the group has a parent object, else ObjectGroup.
    std::shared_ptr<Group> create(const hierarchy_update::GroupId& id) const;
    std::shared_ptr<InterfaceNode> create(const hierarchy_update::InterfaceId& id) const;
    std::shared_ptr<ExternalProperties> create(const hierarchy_update::ExternalPropertiesId& id) const;
    std::shared_ptr<ConstantDatas> create(const hierarchy_update::ConstantDatasId& id) const;
    std::shared_ptr<ConstantSettings> create(const hierarchy_update::ConstantSettingsId& id) const;
    std::shared_ptr<Object> create(const hierarchy_update::ObjectId& id) const;
    std::shared_ptr<RegularFunction> create(const hierarchy_update::HyperedgeId& id) const;
    std::shared_ptr<RegularData> create(const hierarchy_update::DataId& id) const;
    std::shared_ptr<SettingFunction> create(const hierarchy_update::SettingFunctionId& id) const;
    std::shared_ptr<SettingData> create(const hierarchy_update::SettingId& id) const;

private:
    UpdateEditor* editor_;
};

namespace detail {
// One step of a leaf walk: an attribute seen with a direction.
struct WalkedAttribute {
    AttributeId id;
    common::Direction direction;
};
// The leaves of connectedLeaves, as ids with the direction their wrappers get. Each pin side
// is entered once, so a loop of pins ends.
std::vector<WalkedAttribute> connectedLeafIds(UpdateEditor& editor, const AttributeId& id, common::Direction direction,
                                              bool firstOnly);
}  // namespace detail

}  // namespace domain::update_editor
