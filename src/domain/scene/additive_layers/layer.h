#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/guid.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::additive_layers {

// A weight of one track (a layer of an additive layer's tree) that can be switched off.
struct SwitchingWeight {
    float weight = 1.0f;
    bool enabled = true;

    // The weight when enabled, else 0.
    float getActualWeight() const { return enabled ? weight : 0.0f; }
    bool operator==(const SwitchingWeight&) const = default;
};

// One additive layer: its own tracks, keys, interpolator and frames.
struct Layer {
    // Kinds of layers (the type field).
    static constexpr int kBase = 0;
    static constexpr int kDelta = 1;
    static constexpr int kOverride = 2;

    Guid id;
    std::string name;
    // The layer's own frames: absolute values (base), amounts added (delta) or targets
    // (override). Absent only transiently.
    std::unique_ptr<model::Animation_frames> animation;
    layers::Layers layers;
    interpolation::Interpolator interpolator;
    bool enabled = true;
    float weight = 1.0f;
    int type = kDelta;
    // Track id to its weight; a track without entry weighs 1.
    std::unordered_map<Guid, SwitchingWeight> trackWeights;
    // The scene's interpolation bounds of this layer: first frame, end frame (excluded),
    // used only while active.
    int boundsBegin = 0;
    int boundsEnd = 0;
    bool boundsActive = false;

    // A deep copy of every field; "Layer::makeCopy: no animation" without animation.
    Layer makeCopy() const;
    bool isBase() const { return type == kBase; }
};

// A full snapshot of a Manager's additive state.
struct UndoRedoData {
    std::unique_ptr<model::Animation_frames> resultAnimation;
    Layer baseLayer;
    std::vector<Layer> stackedLayers;
    int currentLayerIndex = -1;
};

// Every value of every frame becomes the neutral value of its type (zero, false, empty,
// identity quaternion; matrices all zero); the shapes stay.
void setDefaultValues(model::Animation_frames& animation);
// The neutral value of a value type.
model::DataValue defaultValue(std::uint64_t type);

}  // namespace domain::scene::additive_layers
