#pragma once

#include <utility>

#include "domain/scene/model/base_editor_viewers/model_editor_base.h"

namespace domain::scene::model {

// The model editor bound to one scene's pieces. Cheap to copy; owns nothing and must not
// outlive the scene.
class ModelEditor : public ModelEditorBase<ModelEditor> {
public:
    // descriptionStorage, layers and topLayer may be null or empty.
    ModelEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage, layers::Layers* layers,
                ModelEditorBaseImpl::TopLayer topLayer = {})
        : topology_(&topology),
          staticFrame_(&staticFrame),
          animationFrames_(&animationFrames),
          settingsBuffer_(&settingsBuffer),
          descriptionStorage_(descriptionStorage),
          layers_(layers),
          topLayer_(std::move(topLayer)) {}

    Topology& topologyRef() { return *topology_; }
    Data_value_storage& staticFrameRef() { return *staticFrame_; }
    Animation_frames& animationFramesRef() { return *animationFrames_; }
    SettingsBuffer& settingsBufferRef() { return *settingsBuffer_; }
    descriptions::Storage* descriptionStoragePtr() { return descriptionStorage_; }
    // The bound storage; throws "ModelEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() {
        if (descriptionStorage_ == nullptr) throw common::ZvkException("ModelEditor: no descriptionStorage");
        return *descriptionStorage_;
    }
    layers::Layers* layersPtr() { return layers_; }
    const ModelEditorBaseImpl::TopLayer& topLayer() const { return topLayer_; }

private:
    Topology* topology_;
    Data_value_storage* staticFrame_;
    Animation_frames* animationFrames_;
    SettingsBuffer* settingsBuffer_;
    descriptions::Storage* descriptionStorage_;
    layers::Layers* layers_;
    ModelEditorBaseImpl::TopLayer topLayer_;
};

}  // namespace domain::scene::model
