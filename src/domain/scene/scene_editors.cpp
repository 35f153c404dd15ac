#include "domain/scene/scene_editors.h"

#include "domain/scene/layers/layers.h"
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
        layersRef();  // new objects change the layers, so they are taken with their snapshot
        return session_.getScene().getLayersSelector().topLayerId();
    };
}

}  // namespace domain::scene
