#include "domain/scene/additive_layers/manager.h"

namespace domain::scene::additive_layers {

Manager::Manager(Scene& scene) : scene(scene) {
    // The base layer covers at least one frame, so a new scene has roots to snapshot.
    base.animation.resize(layers::special::frames_count(base.layers));
}

void Manager::copyTo(Manager& other) const {
    other.base.layers = base.layers;
    other.base.animation = base.animation;
}

}  // namespace domain::scene::additive_layers
