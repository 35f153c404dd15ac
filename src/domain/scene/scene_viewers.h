#pragma once

#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base.h"
#include "domain/scene/model/base_editor_viewers/data_viewer_base.h"
#include "domain/scene/model/base_editor_viewers/model_viewer_base.h"

namespace domain::scene {

class Scene;

// The scene's pieces as the reading facades see them: always the scene's current ones (the
// current additive layer's layers and animation), read through its constant accessors.
class ScenePieces {
public:
    explicit ScenePieces(const Scene& scene) : scene_(scene) {}

    const model::Topology& topologyRef() const;
    const model::Data_value_storage& staticFrameRef() const;
    const model::Animation_frames& animationFramesRef() const;
    const model::Temporary& temporaryRef() const;
    const model::SettingsBuffer& settingsBufferRef() const;
    const model::descriptions::Storage& descriptionStorageRef() const;
    const layers::LayersContainer* layersPtr() const;

protected:
    const Scene& scene_;
};

// Reads model objects. Must not outlive the scene.
class SceneModelViewer : public model::ModelViewerBase<SceneModelViewer>, public ScenePieces {
public:
    using ScenePieces::ScenePieces;
};

// Reads data, settings and their values. Must not outlive the scene.
class SceneDataViewer : public model::DataViewerBase<SceneDataViewer>, public ScenePieces {
public:
    using ScenePieces::ScenePieces;
};

// Reads behaviours. Must not outlive the scene.
class SceneBehaviourViewer : public model::BehaviourViewerBase<SceneBehaviourViewer>, public ScenePieces {
public:
    using ScenePieces::ScenePieces;
};

// Read facades over a scene.
static_assert(model::ModelViewerHost<SceneModelViewer>);
static_assert(model::DataViewerHost<SceneDataViewer>);
static_assert(model::BehaviourViewerHost<SceneBehaviourViewer>);

inline SceneModelViewer viewModel(const Scene& scene) {
    return SceneModelViewer(scene);
}
inline SceneDataViewer viewData(const Scene& scene) {
    return SceneDataViewer(scene);
}
inline SceneBehaviourViewer viewBehaviour(const Scene& scene) {
    return SceneBehaviourViewer(scene);
}

}  // namespace domain::scene
