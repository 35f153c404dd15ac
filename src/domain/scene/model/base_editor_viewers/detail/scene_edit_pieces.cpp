#include "domain/scene/model/base_editor_viewers/detail/scene_edit_pieces.h"

#include "common/zvk_exception.h"

namespace domain::scene::model {

descriptions::Storage& SceneEditPieces::storageOrThrow(const char* missingText) {
    if (descriptionStorage_ == nullptr) throw common::ZvkException(missingText);
    return *descriptionStorage_;
}

}  // namespace domain::scene::model
