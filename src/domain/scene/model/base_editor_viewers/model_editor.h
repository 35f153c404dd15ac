#pragma once

#include <utility>

#include "domain/scene/model/base_editor_viewers/detail/scene_edit_pieces.h"
#include "domain/scene/model/base_editor_viewers/model_editor_base.h"

namespace domain::scene::model {

// The model editor bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class ModelEditor : public ModelEditorBase<ModelEditor>, public SceneEditPieces {
public:
    // descriptionStorage, layers and topLayer may be null or empty.
    ModelEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage, layers::Layers* layers,
                ModelEditorBaseImpl::TopLayer topLayer = {})
        : SceneEditPieces(topology, staticFrame, animationFrames, settingsBuffer, descriptionStorage),
          layers_(layers),
          topLayer_(std::move(topLayer)) {}

    // The bound storage; throws "ModelEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() { return storageOrThrow("ModelEditor: no descriptionStorage"); }
    layers::Layers* layersPtr() { return layers_; }
    const ModelEditorBaseImpl::TopLayer& topLayer() const { return topLayer_; }

private:
    layers::Layers* layers_;
    ModelEditorBaseImpl::TopLayer topLayer_;
};

static_assert(ModelEditorHost<ModelEditor>);

}  // namespace domain::scene::model
