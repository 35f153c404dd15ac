#pragma once

#include "domain/scene/model/base_editor_viewers/behaviour_editor_base.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base.h"
#include "domain/scene/model/base_editor_viewers/model_editor_base.h"

namespace domain::scene {

namespace session {
class Session;
}

// The editing facades over one scene. Each reaches the scene only through its session's
// take accessors, so the session snapshots every part an operation changes and undo
// restores it exactly. A part is taken when an operation first needs it, not before. They
// are used inside the session only and must not outlive it.

// The pieces every editing facade works on, each taken through the session.
class SessionTakenPieces {
public:
    explicit SessionTakenPieces(session::Session& session) : session_(session) {}

    model::Topology& topologyRef();
    model::Data_value_storage& staticFrameRef();
    // The animation with its roots over the whole animation, so any frame may change.
    model::Animation_frames& animationFramesRef();
    model::SettingsBuffer& settingsBufferRef();
    model::descriptions::Storage& descriptionStorageRef();
    // The layers of the current additive layer, with the animation's roots.
    layers::Layers& layersRef();

protected:
    session::Session& session_;
};

// Adds and removes model objects: takes the topology, statics, animation (with roots),
// settings, descriptions and layers (with roots). New objects go to the layer the scene's
// layer/cell selection points at, else to the default layer.
class SceneModelEditor : public model::ModelEditorBase<SceneModelEditor>, public SessionTakenPieces {
public:
    using SessionTakenPieces::SessionTakenPieces;

    model::descriptions::Storage* descriptionStoragePtr() { return &descriptionStorageRef(); }
    layers::Layers* layersPtr() { return &layersRef(); }
    // The layer for new objects: the first selected layer, or the first layer inside the
    // first selected folder that has one; the default layer when the selection names none.
    model::ModelEditorBaseImpl::TopLayer topLayer();
};

// Changes data, settings and their values.
class SceneDataEditor : public model::DataEditorBase<SceneDataEditor>, public SessionTakenPieces {
public:
    using SessionTakenPieces::SessionTakenPieces;

    layers::LayersContainer* layersPtr();
};

// Adds, changes and removes behaviours.
class SceneBehaviourEditor : public model::BehaviourEditorBase<SceneBehaviourEditor>, public SessionTakenPieces {
public:
    using SessionTakenPieces::SessionTakenPieces;
};

static_assert(model::ModelEditorHost<SceneModelEditor>);
static_assert(model::DataEditorHost<SceneDataEditor>);
static_assert(model::BehaviourEditorHost<SceneBehaviourEditor>);

}  // namespace domain::scene
