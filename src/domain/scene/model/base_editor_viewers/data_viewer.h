#pragma once

#include "domain/scene/model/base_editor_viewers/data_viewer_base.h"
#include "domain/scene/model/base_editor_viewers/detail/scene_read_pieces.h"

namespace domain::scene::model {

// The data viewer bound to one scene's pieces. Must not outlive them.
class DataViewer : public DataViewerBase<DataViewer>, public SceneReadPieces {
public:
    // Binds the pieces; descriptionStorage and layers may be null, which refuses the
    // operations that need them.
    using SceneReadPieces::SceneReadPieces;

    // The bound storage; throws common::ZvkException "DataViewer: no descriptionStorage".
    const descriptions::Storage& descriptionStorageRef() const {
        return storageOrThrow("DataViewer: no descriptionStorage");
    }
};

static_assert(DataViewerHost<DataViewer>);

}  // namespace domain::scene::model
