#pragma once

#include "domain/scene/model/base_editor_viewers/data_viewer_base.h"

namespace domain::scene::model {

// The data viewer bound to one scene's pieces. Must not outlive them.
class DataViewer : public DataViewerBase<DataViewer> {
public:
    // Binds the pieces; descriptionStorage and layers may be null, which refuses the
    // operations that need them.
    DataViewer(const Topology& topology, const Data_value_storage& staticFrame, const Animation_frames& animationFrames,
               const Temporary& temporary, const SettingsBuffer& settingsBuffer,
               const descriptions::Storage* descriptionStorage, const layers::LayersContainer* layers);

    const Topology& topologyRef() const { return *topology_; }
    const Data_value_storage& staticFrameRef() const { return *staticFrame_; }
    const Animation_frames& animationFramesRef() const { return *animationFrames_; }
    const Temporary& temporaryRef() const { return *temporary_; }
    const SettingsBuffer& settingsBufferRef() const { return *settingsBuffer_; }
    const layers::LayersContainer* layersPtr() const { return layers_; }
    // The bound storage; throws common::ZvkException "DataViewer: no descriptionStorage".
    const descriptions::Storage& descriptionStorageRef() const;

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
