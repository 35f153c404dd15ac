#pragma once

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::layers {
class LayersContainer;
}

namespace domain::scene::model {

class Topology;
class Temporary;
namespace descriptions {
class Storage;
}

// The read-only pieces of one scene that the viewer facades bind: non-owning pointers,
// cheap to copy, never outliving the scene.
class SceneReadPieces {
public:
    // descriptionStorage and layers may be null.
    SceneReadPieces(const Topology& topology, const Data_value_storage& staticFrame,
                    const Animation_frames& animationFrames, const Temporary& temporary,
                    const SettingsBuffer& settingsBuffer, const descriptions::Storage* descriptionStorage,
                    const layers::LayersContainer* layers)
        : topology_(&topology),
          staticFrame_(&staticFrame),
          animationFrames_(&animationFrames),
          temporary_(&temporary),
          settingsBuffer_(&settingsBuffer),
          descriptionStorage_(descriptionStorage),
          layers_(layers) {}

    const Topology& topologyRef() const { return *topology_; }
    const Data_value_storage& staticFrameRef() const { return *staticFrame_; }
    const Animation_frames& animationFramesRef() const { return *animationFrames_; }
    const Temporary& temporaryRef() const { return *temporary_; }
    const SettingsBuffer& settingsBufferRef() const { return *settingsBuffer_; }
    const layers::LayersContainer* layersPtr() const { return layers_; }

protected:
    // The bound storage; throws common::ZvkException with missingText without one.
    const descriptions::Storage& storageOrThrow(const char* missingText) const;

private:
    const Topology* topology_;
    const Data_value_storage* staticFrame_;
    const Animation_frames* animationFrames_;
    const Temporary* temporary_;
    const SettingsBuffer* settingsBuffer_;
    const descriptions::Storage* descriptionStorage_;
    const layers::LayersContainer* layers_;
};

}  // namespace domain::scene::model
