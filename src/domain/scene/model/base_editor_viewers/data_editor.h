#pragma once

#include "domain/scene/model/base_editor_viewers/data_editor_base.h"
#include "domain/scene/model/base_editor_viewers/detail/scene_edit_pieces.h"

namespace domain::scene::model {

// The data editor bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class DataEditor : public DataEditorBase<DataEditor>, public SceneEditPieces {
public:
    // descriptionStorage and layers may be null; the operations that need them then refuse.
    DataEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
               SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage,
               layers::LayersContainer* layers)
        : SceneEditPieces(topology, staticFrame, animationFrames, settingsBuffer, descriptionStorage),
          layers_(layers) {}

    // The bound storage; throws "DataEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() { return storageOrThrow("DataEditor: no descriptionStorage"); }
    // The bound layers, or null.
    layers::LayersContainer* layersPtr() { return layers_; }

private:
    layers::LayersContainer* layers_;
};

static_assert(DataEditorHost<DataEditor>);

}  // namespace domain::scene::model
