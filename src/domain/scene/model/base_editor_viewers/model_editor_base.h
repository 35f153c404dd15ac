#pragma once

#include <string>
#include <vector>

#include "common/zvk_exception.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/base_editor_viewers/model_editor_base_impl.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

// Gives Host the model editor's operations on the scene pieces Host binds. Host provides
// topologyRef(), staticFrameRef(), animationFramesRef(), settingsBufferRef(),
// descriptionStoragePtr(), layersPtr() (both may be null) and topLayer() (the layer
// selection's choice for new objects; empty without a selection).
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
        return Impl::addObject(data, behaviours, host().layersPtr(), host().topLayer(), name, parentGroupId,
                               objectId);
    }
    // Named by the id's text, under the rig graph's root group.
    ObjectId addObject(const ObjectId& objectId) {
        return addObject(common::to_string(objectId), host().topologyRef().hierarchyUpdate().root_group_id, objectId);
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
        layers::Layers* layers = host().layersPtr();
        return DataEditor(host().topologyRef(), host().staticFrameRef(), host().animationFramesRef(),
                          host().settingsBufferRef(), host().descriptionStoragePtr(),
                          layers != nullptr ? &layers->layers : nullptr);
    }
    BehaviourEditor getBehaviourEditor() {
        return BehaviourEditor(host().topologyRef(), host().staticFrameRef(), host().animationFramesRef(),
                               host().settingsBufferRef(), host().descriptionStoragePtr());
    }
    // Throws "ModelEditor::getLayersEditor: no layers!" without layers.
    layers::Editor getLayersEditor() {
        layers::Layers* layers = host().layersPtr();
        if (layers == nullptr) throw common::ZvkException("ModelEditor::getLayersEditor: no layers!");
        return layers::Editor(*layers);
    }

private:
    Host& host() { return static_cast<Host&>(*this); }
};

}  // namespace domain::scene::model
