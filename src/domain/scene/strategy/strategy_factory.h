#pragma once

#include <memory>

namespace domain::scene {
class Scene;
}

namespace domain::scene::strategy {

class LayersSelectionStrategy;

// A new layers selection strategy over the scene's session control.
std::unique_ptr<LayersSelectionStrategy> createLayersSelectionStrategy(Scene& scene);

}  // namespace domain::scene::strategy
