#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "domain/scene/events.h"
#include "domain/scene/session/session_detail.h"
#include "domain/scene/session/session_tools.h"

namespace domain::scene::session {

// The undo and redo callable of a finished session: swaps the record with the scene.
using UndoRedoFunc = std::function<void(detail::UndoRedoSharedData&, UndoRedo)>;

// One named edit transaction of a scene. The first take of a part snapshots it; finish
// recalculates, sends one Modify_scene and records one undo command; cancel restores the
// snapshots. Made only by SessionControl.
class Session {
public:
    explicit Session(detail::Init init);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    model::Topology& takeTopology();
    layers::Layers& takeLayers(bool withRoots);
    Statics& takeStatics();
    Settings& takeSettings();
    // The animation; its roots are its snapshot.
    model::Animation_frames& takeAnimation(bool withRoots);
    interpolation::Update& takeUpdate();
    model::descriptions::Storage& takeDescriptionStorage();
    // The scene's assets; the first call snapshots both maps (sharing the assets). Assets in
    // a scene are replaced, never changed in place, so the snapshot restores them.
    assets::AssetsManager& takeAssetsManager();
    // The changer of the object selection; the first call snapshots the selection.
    domain::SelectionChanger& takeSelector();
    // The changer of the layer/cell selection; the first call snapshots the selection.
    layers::SelectionChanger& takeLayersSelector();
    // Changes the current frame inside the session (no command, no event of its own).
    void setCurrentFrame(std::uint64_t frame);

    // Snapshots the roots once; with resetInterval the whole animation is covered.
    void saveRootsIfNeed(bool resetInterval);
    // Limits (or, once fixed, widens) the frames whose roots are snapshotted.
    void setRootsFramesInterval(const layers::index::FramesInterval& interval);
    void resetRootsFramesInterval() { setRootsFramesInterval({}); }

    // Recalculates, informs the tools, sends Modify_scene and pushes one command.
    void finish();
    // Restores the snapshots, recalculates and sends what was restored.
    void cancel();
    // Sends an intermediate Modify_scene and stays open.
    void endWithoutFinish();
    // Whether the layers, topology, statics, settings or assets were snapshotted, or the
    // animation or the update taken.
    bool dataWasChanged() const;
    // Whether the layer/cell selection was snapshotted and differs from the current one.
    bool layersSelectionWasChanged() const;
    // Calls onEndSession of the additive-layers manager.
    void onEnd();
    Scene& getScene() { return *init_.scene; }
    const std::string& getName() const { return init_.name; }
    // Installs the step log and the tracing switch.
    void setLogging(StepLog stepLog, bool trace);
    // The session's tool changer.
    tools::Changer& getChanger() { return changer_; }
    // Drops selected objects whose processor is gone and merges the change into event; with
    // saved and no selection snapshot yet, the selection before becomes the snapshot.
    static void refreshSelection(events::Modify_scene& event, domain::Selector& selector, detail::Saved* saved);
    // Selects on the timeline the layers that hold the selected objects.
    void selectLayersBySelectedObjects();
    // The swap of a finished session's record with the scene (undo_redo.cpp).
    UndoRedoFunc makeUndoRedoFunc() const;

private:
    void step(std::string_view name) const;

    detail::Init init_;
    detail::Saved saved_;
    detail::Cache cache_;
    StepLog log_;
    bool tracing_ = false;
    tools::Changer changer_;
};

}  // namespace domain::scene::session
