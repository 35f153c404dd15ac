#pragma once

#include <memory>

#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {
class Scene;
}
namespace domain::scene::interpolation {
class Update;
}

namespace domain::scene::additive_layers {

// One additive layer: its layers, animation and interpolator.
struct AdditiveLayer {
    layers::Layers layers;
    model::Animation_frames animation;
    interpolation::Interpolator interpolator;
    // Interpolation bounds: begin and end frame (end exclusive), used only while active.
    int boundsBegin = 0;
    int boundsEnd = 0;
    bool boundsActive = false;
};

// The manager's part of a session's undo data. Stacked layers are not built yet, so it
// holds nothing.
struct UndoRedoData {};

// The additive layers of a scene. Stacked layers are not built yet: the manager holds the
// base layer only, every stacked-layer hook does nothing and answers false.
class Manager {
public:
    explicit Manager(Scene& scene);

    const AdditiveLayer& getBaseLayer() const { return base; }
    AdditiveLayer& getBaseLayerNonConst() { return base; }
    const AdditiveLayer& getCurrentLayer() const { return base; }
    AdditiveLayer& getCurrentLayerNonConst() { return base; }
    // The animation the scene shows.
    const model::Animation_frames& getMainAnimation() const { return base.animation; }
    // The animation a session edits.
    model::Animation_frames& getTargetAnimationNonConst() { return base.animation; }

    // Session hooks.
    void onStartSession() {}
    void onTopologyTaken() {}
    void onAnimationTaken() {}
    void beforeNormalizeSections() {}
    bool tryResizeAnimationByLayers() { return false; }
    bool reloadInterpolator() { return false; }
    bool makeRecalcs(bool /*topologyChanged*/) { return false; }
    void onInterpolated() {}
    std::unique_ptr<UndoRedoData> findSharedDataForSession() { return nullptr; }
    void onSessionUndoRedo(UndoRedoData* /*data*/, const interpolation::Update& /*update*/, bool /*topologyChanged*/) {}
    void onEndSession() {}
    // Copies every additive layer into other.
    void copyTo(Manager& other) const;

private:
    Scene& scene;
    AdditiveLayer base;
};

}  // namespace domain::scene::additive_layers
