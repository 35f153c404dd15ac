#include "domain/scene/scene_editors.h"

#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"

namespace domain::scene {

model::Topology& SessionTakenPieces::topologyRef() {
    return session_.takeTopology();
}

model::Data_value_storage& SessionTakenPieces::staticFrameRef() {
    return session_.takeStatics();
}

model::Animation_frames& SessionTakenPieces::animationFramesRef() {
    return session_.takeAnimation(true);
}

model::SettingsBuffer& SessionTakenPieces::settingsBufferRef() {
    return session_.takeSettings();
}

model::descriptions::Storage& SessionTakenPieces::descriptionStorageRef() {
    return session_.takeDescriptionStorage();
}

layers::Layers& SessionTakenPieces::layersRef() {
    return session_.takeLayers(true);
}

layers::LayersContainer* SceneDataEditor::layersPtr() {
    return &layersRef().layers;
}

model::ModelEditorBaseImpl::TopLayer SceneModelEditor::topLayer() {
    return [this]() {
        const layers::Layers& layers = layersRef();
        for (const auto& [id, frames] : session_.getScene().getLayersSelector().selection().items()) {
            if (layers.layers.layerById.contains(id)) return id;
            if (auto layerId = layers::Viewer(layers).findFirstLayerIn(id)) return *layerId;
        }
        return layers::Viewer(layers).defaultLayerId();
    };
}

}  // namespace domain::scene
