#pragma once

#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/model_viewer_base.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::layers {
class LayersContainer;
}

namespace domain::scene::model {

class Temporary;
namespace descriptions {
class Storage;
}

// The model viewer bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class ModelViewer : public ModelViewerBase<ModelViewer> {
public:
    // descriptionStorage and layers may be null.
    ModelViewer(const Topology& topology, const Data_value_storage& staticFrame,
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
    // The bound storage; throws "ModelViewer: no descriptionStorage" without one.
    const descriptions::Storage& descriptionStorageRef() const {
        if (descriptionStorage_ == nullptr) throw common::ZvkException("ModelViewer: no descriptionStorage");
        return *descriptionStorage_;
    }
    const layers::LayersContainer* layersPtr() const { return layers_; }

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
