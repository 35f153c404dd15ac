#pragma once

#include "domain/scene/model/base_editor_viewers/detail/scene_read_pieces.h"
#include "domain/scene/model/base_editor_viewers/model_viewer_base.h"

namespace domain::scene::model {

// The model viewer bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class ModelViewer : public ModelViewerBase<ModelViewer>, public SceneReadPieces {
public:
    // descriptionStorage and layers may be null.
    using SceneReadPieces::SceneReadPieces;

    // The bound storage; throws common::ZvkException "ModelViewer: no descriptionStorage".
    const descriptions::Storage& descriptionStorageRef() const {
        return storageOrThrow("ModelViewer: no descriptionStorage");
    }
};

static_assert(ModelViewerHost<ModelViewer>);

}  // namespace domain::scene::model
