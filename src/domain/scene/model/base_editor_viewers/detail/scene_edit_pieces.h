#pragma once

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::model {

class Topology;
namespace descriptions {
class Storage;
}

// The writable pieces of one scene that the editor facades bind: non-owning pointers,
// cheap to copy, never outliving the scene.
class SceneEditPieces {
public:
    // descriptionStorage may be null.
    SceneEditPieces(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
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
    // The bound storage, or null.
    descriptions::Storage* descriptionStoragePtr() { return descriptionStorage_; }

protected:
    // The bound storage; throws common::ZvkException with missingText without one.
    descriptions::Storage& storageOrThrow(const char* missingText);

private:
    Topology* topology_;
    Data_value_storage* staticFrame_;
    Animation_frames* animationFrames_;
    SettingsBuffer* settingsBuffer_;
    descriptions::Storage* descriptionStorage_;
};

}  // namespace domain::scene::model
