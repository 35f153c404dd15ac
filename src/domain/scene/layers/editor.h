#pragma once

#include <vector>

#include "domain/scene/layers/layers.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::layers {

// Changes of a layer tree.
class Editor {
public:
    explicit Editor(Layers& layers) : layers_(layers) {}

    // Moves each object, with its setting bytes, to the layer layerId. With
    // withControllers, an object listed by an InterpolationController moves together with
    // every object of that controller.
    void moveObjIds(const std::vector<LayersContainer::ObjectId>& objectIds, const Guid& layerId,
                    const model::Topology& topology, bool withControllers);

    // For every layer: copies the active zones of its cycles into their inactive zones, then
    // brings its sections into the form the layers invariant demands.
    void normalizeSections(const model::Topology& topology);

private:
    Layers& layers_;
};

}  // namespace domain::scene::layers
