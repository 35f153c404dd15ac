#pragma once

#include <optional>

#include "domain/scene/layers/layers.h"

namespace domain::scene::layers {

// Read-only queries over a layer tree.
class Viewer {
public:
    explicit Viewer(const Layers& layers) : layers_(layers) {}

    // The first layer in display order inside a folder (for a layer id, inside its parent
    // folder); ViewerException "topLayerId not found" when there is none.
    Guid topLayerId(const Guid& id) const;
    // The first layer in display order anywhere below a folder; none for an unknown or
    // layerless folder.
    std::optional<Guid> findFirstLayerIn(const Guid& folderId) const;
    // The first layer of the whole tree: the layer that receives new objects.
    Guid defaultLayerId() const;

private:
    const Layers& layers_;
};

}  // namespace domain::scene::layers
