#include "domain/scene/scene_viewers.h"

#include "domain/scene/layers/layers.h"
#include "domain/scene/scene.h"

namespace domain::scene {

const model::Topology& ScenePieces::topologyRef() const {
    return scene_.getTopology();
}

const model::Data_value_storage& ScenePieces::staticFrameRef() const {
    return scene_.getStatics();
}

const model::Animation_frames& ScenePieces::animationFramesRef() const {
    return scene_.get_animation();
}

const model::Temporary& ScenePieces::temporaryRef() const {
    return scene_.getTemporary();
}

const model::SettingsBuffer& ScenePieces::settingsBufferRef() const {
    return scene_.getSettings();
}

const model::descriptions::Storage& ScenePieces::descriptionStorageRef() const {
    return scene_.getDescriptionStorage();
}

const layers::LayersContainer* ScenePieces::layersPtr() const {
    return &scene_.get_layers().layers;
}

}  // namespace domain::scene
