#include "domain/scene/model/base_editor_viewers/detail/scene_read_pieces.h"

#include "common/zvk_exception.h"

namespace domain::scene::model {

const descriptions::Storage& SceneReadPieces::storageOrThrow(const char* missingText) const {
    if (descriptionStorage_ == nullptr) throw common::ZvkException(missingText);
    return *descriptionStorage_;
}

}  // namespace domain::scene::model
