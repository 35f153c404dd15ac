#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "domain/scene/additive_layers/dynamic_weight.h"
#include "domain/scene/additive_layers/layer.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"

namespace boost::signals2 {
class scoped_connection;
}

namespace domain::scene {
class Scene;
}
namespace domain::scene::interpolation {
class Update;
}
namespace domain::scene::layers::index {
class IndicesContainer;
}
namespace domain::scene::session {
class Session;
}

namespace domain::scene::additive_layers {

class Manager;

// A layer to stretch the result with: in full mode one track of the merged base tracks
// whose frames are all FIXED; in simple mode none (the scene's own layers).
class StretchData {
public:
    StretchData(const Manager& manager, std::unique_ptr<Layer> layer) : manager_(manager), layer_(std::move(layer)) {}
    const interpolation::Interpolator& getInterpolator() const;
    const layers::Layers& getTracks() const;

private:
    const Manager& manager_;
    std::unique_ptr<Layer> layer_;
};

// The additive layers of a scene: the base layer, the stack of delta and override layers
// over it (index 0 lowest), the result of all enabled layers (full mode) and the result
// below the current layer. Every failure is common::ZvkException unless noted.
class Manager {
public:
    enum class CallInterpolator : int { Interpolate = 0, Reload = 1 };

    explicit Manager(Scene& scene);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // --- layers
    const Layer& getBaseLayer() const { return base_; }
    Layer& getBaseLayerNonConst() { return base_; }
    int getStackedLayersCount() const { return static_cast<int>(stacked_.size()); }
    std::vector<Layer>& getStackedLayersNonConst() { return stacked_; }
    // "getStackedLayer: wrong index" at or above the count; std::out_of_range below 0.
    const Layer& getStackedLayer(int index) const;
    Layer& getStackedLayerNonConst(int index);
    // -1 the base layer, else a stacked layer.
    const Layer& getLayer(int index) const;
    Layer& getLayerNonConst(int index);
    int getCurrentLayerIndex() const { return current_; }
    const Layer& getCurrentLayer() const;
    Layer& getCurrentLayerNonConst();
    // std::out_of_range while the base layer is current.
    const Layer& getCurrentStackedLayer() const;
    Layer& getCurrentStackedLayerNonConst();
    bool layerIndexIsValid(int index) const { return index >= -1 && index < getStackedLayersCount(); }
    bool isSimpleMode() const { return stacked_.empty(); }
    bool isFullMode() const { return !stacked_.empty(); }
    bool currentLayerIsBaseLayer() const { return current_ == -1; }
    const Scene& getScene() const { return scene_; }
    Scene& getSceneNonConst() { return scene_; }
    const DynamicWeightProcessor* getDynamicWeightProcessor() const { return weights_.get(); }
    DynamicWeightProcessor& getDynamicWeightProcessorNonConst();

    // --- animations
    // The animation the scene shows: the base layer's in simple mode (or while the base
    // layer interpolates itself), else the result.
    const model::Animation_frames& getMainAnimation() const;
    model::Animation_frames& getMainAnimationNonConst();
    // The animation a session edits.
    model::Animation_frames& getTargetAnimationNonConst();
    const model::Animation_frames& getBaseAnimation() const { return *base_.animation; }
    model::Animation_frames& getBaseAnimationNonConst() { return *base_.animation; }
    const model::Animation_frames& getResultAnimation() const;
    model::Animation_frames& getResultAnimationNonConst();
    const model::Animation_frames& getResultAnimationPrevious() const;
    model::Animation_frames& getResultAnimationPreviousNonConst();
    bool hasResultAnimationPrevious() const { return previous_ != nullptr; }

    // --- track weights
    const SwitchingWeight* findTrackWeight(int layer, const Guid& track) const;
    Guid getTrackId(const Layer& layer, const common::GenericId<model::Data>& data) const;
    float getTrackWeight(const Layer& layer, const common::GenericId<model::Data>& data) const;
    bool allWeightsAre1(int layer) const;

    // --- result animation
    void calcResultAnimation(bool force);
    bool calcAdditiveLayerData();
    void callInterpolator(Layer& layer, bool full, CallInterpolator mode) const;
    void copySolidDataValuesFromResultToBase();
    void copyAnimationBaseToResult();

    // --- recalculation hooks of a session
    void beforeNormalizeSections();
    bool tryResizeAnimationByLayers();
    bool reloadInterpolator();
    // otherInputsTaken: the recalculation also follows a change of the layers, statics,
    // settings, assets or update.
    bool makeRecalcs(bool topologyTaken, bool otherInputsTaken = true);
    void onInterpolated();

    // --- session hooks
    void onStartSession();
    void onTopologyTaken();
    void onAnimationTaken();
    std::unique_ptr<UndoRedoData> findSharedDataForSession();
    // Before a cancelled session restores its parts: puts the other additive layers back.
    void onCancelSession();
    void onEndSession();
    void onSessionUndoRedo(UndoRedoData* data, interpolation::Update& update, bool topologyTaken);

    // --- stacked-layer operations, each one undoable command
    void addStackedLayer(bool override);
    void addStackedDeltaLayer() { addStackedLayer(false); }
    void addStackedOverrideLayer() { addStackedLayer(true); }
    // "getStackedLayerNonConst: wrong index" for an index outside the stack.
    void deleteStackedLayer(int index);
    void swapStackedLayers(int a, int b);
    void setStackedLayerEnabled(bool enabled, int index);
    void setStackedLayerWeight(float weight, int index);
    void setStackedLayerName(std::string_view name, int index);
    void setCurrentLayerIndex(int index);
    void setTrackWeight(int layer, const Guid& track, float weight);
    void unsetTrackWeight(int layer, const Guid& track);
    void switchTrackWeight(int layer, const Guid& track, bool enabled);
    void setCopyFullTracksInAddStackedLayer(bool copy) { copyFullTracks_ = copy; }
    void sendSignal(bool modifyScene);
    // Runs action as one command "Additive layers manager action". An action that throws
    // leaves the state as it was and pushes nothing.
    void doWithCommand(const std::function<void()>& action, bool modifyScene, bool recompute);
    void swapBaseLayer(UndoRedoData& data);
    void swapResultAnimation(UndoRedoData& data);

    // --- merging and clearing
    void merge();
    // Indices outside -1 .. count-1 are refused before any change.
    void mergeParticularLayers(const std::set<int>& layers);
    void clearDeltasAtCurrentLayerOnSelectedFramesAndTracks();

    // --- dynamic weights
    void addDynamicWeightForStackedLayer(int index);
    void deleteDynamicWeightForStackedLayer(int index);

    // --- loading, copying, stretch and delta moves
    void beforeLoad() { loading_ = true; }
    void afterLoad() { loading_ = false; }
    bool isLoading() const { return loading_; }
    // A current index outside -1 .. stacked count-1 is refused before any change.
    void applyLoadedLayers(Layer base, std::vector<Layer> stacked, int currentIndex, session::Session& session);
    static std::vector<std::vector<int>> convertToAllRootsAtEachFrame(const std::vector<std::vector<int>>& perFrame);
    void copyTo(Manager& other) const;
    bool canStretch() const { return isFullMode(); }
    bool getCallUpdateForStretch() const { return current_ == -1; }
    model::Animation_frames& getAnimationForStretch() { return *getCurrentLayerNonConst().animation; }
    void afterStretch();
    StretchData createStretchData() const;
    bool canCopyDeltas() const { return isFullMode(); }
    model::Animation_frames& getAnimationForCopyDeltas() { return *getCurrentLayerNonConst().animation; }
    void resizeAnimationForCopyDeltas();
    bool copyDelta(const common::GenericId<model::Data>& data, std::size_t from, std::size_t to);
    void afterCopyAllDeltas();

private:
    // Reloads (full or light) and then interpolates one layer's own frames, base-as-main set
    // for the base layer.
    void interpolateLayer(Layer& layer, bool full);
    void reloadLayer(Layer& layer, bool full) const;
    std::unique_ptr<UndoRedoData> snapshot() const;
    void restore(UndoRedoData& data);
    // Exchanges the state and the layer selection with the command's.
    void swapAll(UndoRedoData& data, layers::index::IndicesContainer& selection, bool modifyScene);
    void sendSignal(bool modifyScene, bool selectionChanged);
    void connectTopology();
    // The session (or its undo or redo) left the result bitwise as it found it; an undo or
    // redo may have cut it to the current layer's frames, and then gets it back whole.
    bool keepResultIfUnchanged();
    void saveModifiedFlags();

    Scene& scene_;
    std::vector<Layer> stacked_;
    Layer base_;
    std::unique_ptr<model::Animation_frames> result_;
    std::unique_ptr<model::Animation_frames> previous_;
    int current_ = -1;
    std::vector<std::unique_ptr<boost::signals2::scoped_connection>> connections_;
    mutable bool baseAsMain_ = false;
    bool copyFullTracks_ = false;
    bool loading_ = false;
    bool topologyTouched_ = false;
    // Cancel or undo/redo put every layer's stored frames and interpolators back: the next
    // recalculation neither reloads them nor propagates the result into the current layer
    // (which would round values); it only recomposes the result.
    bool restoredFromSnapshot_ = false;
    // The restored current interpolator's flag: the recalculation marks it stale when statics
    // come back, but its caches were made from the restored statics.
    bool restoredModified_ = false;
    std::unique_ptr<UndoRedoData> pending_;
    // The previous result when the session started; listeners change its shape.
    std::unique_ptr<model::Animation_frames> pendingPrevious_;
    bool hadPrevious_ = false;
    // The session's recalculation propagated an edit into the layers.
    bool propagated_ = false;
    // The session modified a data or setting record in place; the composition reads them.
    bool recordsModified_ = false;
    // The result before the undo or redo of a session that recorded no layers.
    std::unique_ptr<model::Animation_frames> resultBefore_;
    // The flags of the layers' interpolators (base first) before the session (or its undo or
    // redo) reloaded them.
    std::vector<bool> modifiedBefore_;
    // The snapshot of a cancelled session, until its recalculation puts the result back.
    std::unique_ptr<UndoRedoData> cancelled_;
    std::unique_ptr<DynamicWeightProcessor> weights_;
};

}  // namespace domain::scene::additive_layers
