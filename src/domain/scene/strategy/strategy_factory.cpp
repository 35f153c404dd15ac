#include "domain/scene/strategy/strategy_factory.h"

#include "domain/scene/strategy/layers_selection_strategy.h"

namespace domain::scene::strategy {

std::unique_ptr<LayersSelectionStrategy> createLayersSelectionStrategy(Scene& scene) {
    return std::make_unique<LayersSelectionStrategy>(session::SessionControl(scene));
}

}  // namespace domain::scene::strategy
