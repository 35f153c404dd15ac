#include "domain/scene/scene_viewers.h"

#include "domain/scene/scene.h"

namespace domain::scene {

model::ModelViewer viewModel(const Scene& scene) {
    return model::ModelViewer(scene.getTopology(), scene.getStatics(), scene.get_animation(), scene.getTemporary(),
                              scene.getSettings(), &scene.getDescriptionStorage(), &scene.get_layers().layers);
}

model::DataViewer viewData(const Scene& scene) {
    return model::DataViewer(scene.getTopology(), scene.getStatics(), scene.get_animation(), scene.getTemporary(),
                             scene.getSettings(), &scene.getDescriptionStorage(), &scene.get_layers().layers);
}

model::BehaviourViewer viewBehaviour(const Scene& scene) {
    return model::BehaviourViewer(scene.getTopology());
}

}  // namespace domain::scene
