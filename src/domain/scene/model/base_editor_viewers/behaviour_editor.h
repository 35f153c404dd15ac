#pragma once

#include "domain/scene/model/base_editor_viewers/behaviour_editor_base.h"
#include "domain/scene/model/base_editor_viewers/detail/scene_edit_pieces.h"

namespace domain::scene::model {

// The behaviour editor bound to one scene's pieces. Cheap to copy; owns nothing and must
// not outlive the scene.
class BehaviourEditor : public BehaviourEditorBase<BehaviourEditor>, public SceneEditPieces {
public:
    // descriptionStorage may be null; adding behaviours then refuses.
    using SceneEditPieces::SceneEditPieces;

    // The bound storage; throws "BehaviourEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() { return storageOrThrow("BehaviourEditor: no descriptionStorage"); }
};

static_assert(BehaviourEditorHost<BehaviourEditor>);

}  // namespace domain::scene::model
