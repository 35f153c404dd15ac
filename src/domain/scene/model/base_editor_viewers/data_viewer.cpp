#include "domain/scene/model/base_editor_viewers/data_viewer.h"

#include "common/zvk_exception.h"

namespace domain::scene::model {

DataViewer::DataViewer(const Topology& topology, const Data_value_storage& staticFrame,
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

const descriptions::Storage& DataViewer::descriptionStorageRef() const {
    if (descriptionStorage_ == nullptr) {
        throw common::ZvkException("DataViewer: no descriptionStorage");
    }
    return *descriptionStorage_;
}

}  // namespace domain::scene::model
