#pragma once

#include "domain/scene/model/base_editor_viewers/model_editor_base.h"
#include "domain/scene/model/base_editor_viewers/model_viewer.h"

namespace domain::update_editor {

class UpdateEditor;

// The model editors over the same containers as an update editor.
class UpdateModelEditor : public scene::model::ModelEditorBase<UpdateModelEditor> {
public:
    explicit UpdateModelEditor(UpdateEditor& editor) : editor_(editor) {}

    scene::model::ModelViewer getViewer();

    scene::model::Topology& topologyRef();
    scene::model::Data_value_storage& staticFrameRef();
    scene::model::Animation_frames& animationFramesRef();
    scene::model::SettingsBuffer& settingsBufferRef();
    scene::model::descriptions::Storage* descriptionStoragePtr();
    scene::layers::Layers* layersPtr();
    scene::model::ModelEditorBaseImpl::TopLayer topLayer();

private:
    UpdateEditor& editor_;
};

}  // namespace domain::update_editor
