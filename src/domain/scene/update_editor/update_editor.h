#pragma once

#include <memory>
#include <unordered_set>

#include "common/generic_id.h"
#include "common/guid.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/update_editor/active_nodes/active_nodes.h"
#include "domain/scene/update_editor/connection_observer/connection_observer.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"

namespace domain::scene {
namespace model {
class Topology;
class Temporary;
namespace descriptions {
class Storage;
}
}  // namespace model
namespace layers {
struct Layers;
class Selector;
}  // namespace layers
}  // namespace domain::scene

namespace domain::hierarchy_update {
class HierarchyUpdate;
}

namespace domain::update_editor {

class Node;
class Group;
class ObjectGroup;
class UpdateGroup;
class RegularFunction;
class SettingFunction;
class RegularData;
class SettingData;
class ExternalProperties;
class InterfaceNode;
class NodeAttribute;
class InterfaceAttribute;
class RegularFunctionAttribute;
class SettingFunctionAttribute;

// The containers an update editor works on. Every access may have effects (a session takes
// the part for undo), so the editor asks again on every use.
class UpdateEditorBaseProvider {
public:
    virtual ~UpdateEditorBaseProvider() = default;
    virtual scene::model::Topology& topology() = 0;
    virtual scene::model::Animation_frames& animation() = 0;
    virtual scene::model::Data_value_storage& statics() = 0;
    virtual scene::model::SettingsBuffer& settings() = 0;
    virtual const scene::model::Temporary& temporary() = 0;
    // May be null.
    virtual scene::layers::Layers* layers() = 0;
    // May be null.
    virtual const scene::layers::Selector* layersSelector() = 0;
    virtual scene::model::descriptions::Storage& descriptionStorage() = 0;
};

// A provider over plain references, for a model that no session holds.
class UpdateEditorModelProvider : public UpdateEditorBaseProvider {
public:
    UpdateEditorModelProvider(scene::model::Topology& topology, scene::model::Data_value_storage& statics,
                              scene::model::Animation_frames& animation, scene::model::SettingsBuffer& settings,
                              scene::model::descriptions::Storage& descriptions,
                              const scene::model::Temporary& temporary, scene::layers::Layers* layers = nullptr,
                              const scene::layers::Selector* layersSelector = nullptr)
        : topology_(topology),
          statics_(statics),
          animation_(animation),
          settings_(settings),
          descriptions_(descriptions),
          layers_(layers),
          layersSelector_(layersSelector),
          temporary_(temporary) {}

    scene::model::Topology& topology() override { return topology_; }
    scene::model::Animation_frames& animation() override { return animation_; }
    scene::model::Data_value_storage& statics() override { return statics_; }
    scene::model::SettingsBuffer& settings() override { return settings_; }
    const scene::model::Temporary& temporary() override { return temporary_; }
    scene::layers::Layers* layers() override { return layers_; }
    const scene::layers::Selector* layersSelector() override { return layersSelector_; }
    scene::model::descriptions::Storage& descriptionStorage() override { return descriptions_; }

private:
    scene::model::Topology& topology_;
    scene::model::Data_value_storage& statics_;
    scene::model::Animation_frames& animation_;
    scene::model::SettingsBuffer& settings_;
    scene::model::descriptions::Storage& descriptions_;
    scene::layers::Layers* layers_;
    const scene::layers::Selector* layersSelector_;
    const scene::model::Temporary& temporary_;
};

// The editing facade over the stored rig graph of one model, for the span of one edit.
// Wrappers it hands out name it through a liveness token: once the editor is gone, they
// refuse every call that needs it instead of reading freed memory.
class UpdateEditor {
public:
    explicit UpdateEditor(UpdateEditorBaseProvider& provider);
    ~UpdateEditor();
    UpdateEditor(const UpdateEditor&) = delete;
    UpdateEditor& operator=(const UpdateEditor&) = delete;

    scene::model::Topology& topology() { return provider_.topology(); }
    scene::model::Data_value_storage& statics() { return provider_.statics(); }
    scene::model::Animation_frames& animation() { return provider_.animation(); }
    scene::model::SettingsBuffer& settings() { return provider_.settings(); }
    scene::model::descriptions::Storage& descriptionStorage() { return provider_.descriptionStorage(); }
    const scene::model::Temporary& temporary() { return provider_.temporary(); }
    scene::layers::Layers* layers() { return provider_.layers(); }
    const scene::layers::Selector* layersSelector() const { return provider_.layersSelector(); }
    // The stored rig graph of topology().
    hierarchy_update::HierarchyUpdate& update();

    ActiveNodes& activeNodes() { return activeNodes_; }
    const ActiveNodes& activeNodes() const { return activeNodes_; }
    const ConnectionObserver& connectionObserver() const { return connectionObserver_; }

    // The graph's root group, always as an object group.
    std::shared_ptr<ObjectGroup> root();
    // The wrapper of the id's kind; the node is not looked up (except an object's).
    std::shared_ptr<Node> getNodeById(const hierarchy_update::NodeId& id);
    // Deletes the node with what hangs on it, through its parent group.
    void deleteNode(const hierarchy_update::NodeId& id);
    // Dissolves group into its parent group: paths through its pins become direct connections,
    // its constants and external properties become the parent's, its members the parent's.
    // Refuses (std::invalid_argument) a null group, the root group, an object's root group and
    // a group without parent, changing nothing.
    void ungroup(const std::shared_ptr<Group>& group);
    // Stores the connection without any rule.
    void addConnection(const hierarchy_update::Connection& connection);
    void removeConnection(const hierarchy_update::Connection& connection);

    // The same node or attribute, as a wrapper of this editor.
    std::shared_ptr<Node> getNodeCopy(const std::shared_ptr<Node>& node);
    std::shared_ptr<ObjectGroup> getNodeCopy(const std::shared_ptr<ObjectGroup>& node);
    std::shared_ptr<UpdateGroup> getNodeCopy(const std::shared_ptr<UpdateGroup>& node);
    std::shared_ptr<Group> getNodeCopy(const std::shared_ptr<Group>& node);
    std::shared_ptr<RegularFunction> getNodeCopy(const std::shared_ptr<RegularFunction>& node);
    std::shared_ptr<SettingFunction> getNodeCopy(const std::shared_ptr<SettingFunction>& node);
    std::shared_ptr<RegularData> getNodeCopy(const std::shared_ptr<RegularData>& node);
    std::shared_ptr<SettingData> getNodeCopy(const std::shared_ptr<SettingData>& node);
    std::shared_ptr<ExternalProperties> getNodeCopy(const std::shared_ptr<ExternalProperties>& node);
    std::shared_ptr<InterfaceNode> getNodeCopy(const std::shared_ptr<InterfaceNode>& node);
    std::shared_ptr<NodeAttribute> getAttributeCopy(const std::shared_ptr<NodeAttribute>& attribute);
    std::shared_ptr<InterfaceAttribute> getAttributeCopy(const std::shared_ptr<InterfaceAttribute>& attribute);
    std::shared_ptr<RegularFunctionAttribute> getAttributeCopy(
        const std::shared_ptr<RegularFunctionAttribute>& attribute);
    std::shared_ptr<SettingFunctionAttribute> getAttributeCopy(
        const std::shared_ptr<SettingFunctionAttribute>& attribute);

    // Write the stored is_convertible flags; an unknown id throws the graph's lookup error.
    void setAllRegularFunctionsConvertible(bool flag);
    void setAllSettingFunctionsConvertible(bool flag);
    void setRegularFunctionConvertible(const hierarchy_update::HyperedgeId& id, bool flag);
    void setSettingFunctionConvertible(const Guid& id, bool flag);

    // Closes the connections that leave the objects' root update groups.
    void closingOutputConnections(const std::unordered_set<hierarchy_update::ObjectId>& objectIds);

    // Expires with the editor; wrappers hold it weakly.
    std::weak_ptr<const void> liveness() const { return alive_; }

private:
    UpdateEditorBaseProvider& provider_;
    std::shared_ptr<const void> alive_;
    ActiveNodes activeNodes_;
    ConnectionObserver connectionObserver_;
};

}  // namespace domain::update_editor
