#pragma once

#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base.h"

namespace domain::scene::model {

// The data editor bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class DataEditor : public DataEditorBase<DataEditor> {
public:
    // descriptionStorage and layers may be null; the operations that need them then refuse.
    DataEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
               SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage,
               layers::LayersContainer* layers)
        : topology_(&topology),
          staticFrame_(&staticFrame),
          animationFrames_(&animationFrames),
          settingsBuffer_(&settingsBuffer),
          descriptionStorage_(descriptionStorage),
          layers_(layers) {}

    Topology& topologyRef() { return *topology_; }
    Data_value_storage& staticFrameRef() { return *staticFrame_; }
    Animation_frames& animationFramesRef() { return *animationFrames_; }
    SettingsBuffer& settingsBufferRef() { return *settingsBuffer_; }
    // The bound storage; throws "DataEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() {
        if (descriptionStorage_ == nullptr) throw common::ZvkException("DataEditor: no descriptionStorage");
        return *descriptionStorage_;
    }
    // The bound layers, or null.
    layers::LayersContainer* layersPtr() { return layers_; }

private:
    Topology* topology_;
    Data_value_storage* staticFrame_;
    Animation_frames* animationFrames_;
    SettingsBuffer* settingsBuffer_;
    descriptions::Storage* descriptionStorage_;
    layers::LayersContainer* layers_;
};

}  // namespace domain::scene::model
