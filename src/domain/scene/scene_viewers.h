#pragma once

#include "domain/scene/model/base_editor_viewers/behaviour_viewer.h"
#include "domain/scene/model/base_editor_viewers/data_viewer.h"
#include "domain/scene/model/base_editor_viewers/model_viewer.h"

namespace domain::scene {

class Scene;

// Read facades over a scene; valid while the scene and its current layers exist.
model::ModelViewer viewModel(const Scene& scene);
model::DataViewer viewData(const Scene& scene);
model::BehaviourViewer viewBehaviour(const Scene& scene);

}  // namespace domain::scene
