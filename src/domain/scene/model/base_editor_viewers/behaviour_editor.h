#pragma once

#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base.h"

namespace domain::scene::model {

// The behaviour editor bound to one scene's pieces. Cheap to copy; owns nothing and must
// not outlive the scene.
class BehaviourEditor : public BehaviourEditorBase<BehaviourEditor> {
public:
    // descriptionStorage may be null; adding behaviours then refuses.
    BehaviourEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                    SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage)
        : topology_(&topology),
          staticFrame_(&staticFrame),
          animationFrames_(&animationFrames),
          settingsBuffer_(&settingsBuffer),
          descriptionStorage_(descriptionStorage) {}

    Topology& topologyRef() { return *topology_; }
    Data_value_storage& staticFrameRef() { return *staticFrame_; }
    Animation_frames& animationFramesRef() { return *animationFrames_; }
    SettingsBuffer& settingsBufferRef() { return *settingsBuffer_; }
    // The bound storage; throws "BehaviourEditor: no descriptionStorage" without one.
    descriptions::Storage& descriptionStorageRef() {
        if (descriptionStorage_ == nullptr) throw common::ZvkException("BehaviourEditor: no descriptionStorage");
        return *descriptionStorage_;
    }

private:
    Topology* topology_;
    Data_value_storage* staticFrame_;
    Animation_frames* animationFrames_;
    SettingsBuffer* settingsBuffer_;
    descriptions::Storage* descriptionStorage_;
};

}  // namespace domain::scene::model
