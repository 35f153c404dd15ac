#include "domain/scene/additive_layers/manager.h"

namespace domain::scene::additive_layers {

Manager::Manager(Scene& scene) : scene(scene) {
    // The base layer covers at least one frame, so a new scene has roots to snapshot.
    layers::special::fit_animation_size_by_layers(base.layers, base.animation);
}

void Manager::copyTo(Manager& other) const {
    other.base.layers = base.layers;
    other.base.animation = base.animation;
}

}  // namespace domain::scene::additive_layers
