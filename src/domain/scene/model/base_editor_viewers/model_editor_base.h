#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/base_editor_viewers/model_editor_base_impl.h"

namespace domain::scene::model {

// The scene pieces a ModelEditorBase host binds.
template <class Host>
concept ModelEditorHost = requires(Host& host) {
    { host.topologyRef() } -> std::same_as<Topology&>;
    { host.staticFrameRef() } -> std::same_as<Data_value_storage&>;
    { host.animationFramesRef() } -> std::same_as<Animation_frames&>;
    { host.settingsBufferRef() } -> std::same_as<SettingsBuffer&>;
    // May be null.
    { host.descriptionStoragePtr() } -> std::same_as<descriptions::Storage*>;
    // May be null.
    { host.layersPtr() } -> std::same_as<layers::Layers*>;
    // The layer selection's choice for new objects; empty without a selection.
    { host.topLayer() } -> std::convertible_to<const ModelEditorBaseImpl::TopLayer&>;
};

// Gives Host (a ModelEditorHost) the model editor's operations on the scene pieces it
// binds.
template <class Host>
class ModelEditorBase {
    using Impl = ModelEditorBaseImpl;

public:
    using ObjectId = Impl::ObjectId;
    using ObjectIds = Impl::ObjectIds;
    using GroupId = Impl::GroupId;

    ObjectId addObject(const std::string& name, const GroupId& parentGroupId, const ObjectId& objectId) {
        DataEditor data = getDataEditor();
        BehaviourEditor behaviours = getBehaviourEditor();
        return Impl::addObject(data, behaviours, host().layersPtr(), host().topLayer(), name, parentGroupId, objectId);
    }
    // Named by the id's text, under the rig graph's root group.
    ObjectId addObject(const ObjectId& objectId) {
        return addObject(common::to_string(objectId), Impl::rootGroupId(host().topologyRef()), objectId);
    }
    void initDefaultConstants() {
        DataEditor data = getDataEditor();
        Impl::initDefaultConstants(data);
    }
    void setObjectName(const ObjectId& objectId, const std::string& name) {
        Impl::setObjectName(host().topologyRef(), objectId, name);
    }
    void setObjectTypeName(const ObjectId& objectId, const std::string& typeName) {
        DataEditor data = getDataEditor();
        Impl::setObjectTypeName(data, objectId, typeName);
    }
    void deleteObjects(const ObjectIds& objectIds, bool closeConnections) {
        DataEditor data = getDataEditor();
        BehaviourEditor behaviours = getBehaviourEditor();
        Impl::deleteObjects(behaviours, data, host().layersPtr(), objectIds, closeConnections);
    }
    void moveObjectsToLayer(const std::vector<ObjectId>& objectIds, const Guid& layerId) {
        Impl::moveObjectsToLayer(host().topologyRef(), host().layersPtr(), objectIds, layerId);
    }

    // A data editor over the host's pieces (with the layers' container when there are layers).
    DataEditor getDataEditor() {
        return Impl::dataEditor(host().topologyRef(), host().staticFrameRef(), host().animationFramesRef(),
                                host().settingsBufferRef(), host().descriptionStoragePtr(), host().layersPtr());
    }
    BehaviourEditor getBehaviourEditor() {
        return BehaviourEditor(host().topologyRef(), host().staticFrameRef(), host().animationFramesRef(),
                               host().settingsBufferRef(), host().descriptionStoragePtr());
    }
    // A layers::Editor over the host's layers (deduced, so that only its callers need
    // "domain/scene/layers/editor.h"); throws "ModelEditor::getLayersEditor: no layers!"
    // without layers.
    auto getLayersEditor() { return Impl::layersEditor(host().layersPtr()); }

private:
    Host& host() {
        static_assert(ModelEditorHost<Host>);
        return static_cast<Host&>(*this);
    }
};

}  // namespace domain::scene::model
