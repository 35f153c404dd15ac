#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/selector/simple_selection.h"
#include "domain/scene/session/session/topology_notifier_registrator.h"
#include "domain/scene/session/session_tools.h"

namespace domain {
class Selector;
class SelectionChanger;
}  // namespace domain

namespace domain::scene {
class Scene;
namespace interpolation {
class Update;
class Interpolator;
class Data_cluster;
}  // namespace interpolation
}  // namespace domain::scene

namespace domain::scene::session {

// The static values of a scene.
using Statics = model::Data_value_storage;
// The settings blob of a scene.
using Settings = std::vector<std::byte>;
// Root values of the covered frames, one element per frame: per value type, the values of
// that frame's roots in root-list order.
using Roots = model::Animation_frames;
// Receives a session's step names.
using StepLog = std::function<void(std::string_view)>;

namespace detail {

// What a session works on, fixed when it opens; pointers into the scene.
struct Init {
    std::string name;
    Scene* scene = nullptr;
    model::Topology* topology = nullptr;
    interpolation::Update* update = nullptr;
    // Of the additive layer current when the session opened.
    interpolation::Interpolator* interpolator = nullptr;
    layers::special::VelocitiesForInterpolator* velocities = nullptr;
    std::unique_ptr<interpolation::Data_cluster>* dataClusters = nullptr;
    // Of the additive layer current when the session opened.
    layers::Layers* layers = nullptr;
    layers::Selector* layersSelector = nullptr;
    domain::Selector* selector = nullptr;
    model::Animation_frames* animation = nullptr;
    Statics* statics = nullptr;
    Settings* settings = nullptr;
    std::uint64_t* currentFrame = nullptr;
    std::map<std::string, tools::Tool*>* tools = nullptr;
    additive_layers::Manager* additiveLayersManager = nullptr;
    model::descriptions::Storage* descriptions = nullptr;
    assets::AssetsManager* assets = nullptr;
};

// The snapshots of a session, each taken at most once.
struct Saved {
    std::unique_ptr<model::Topology> topology;
    std::unique_ptr<layers::Layers> layers;
    std::unique_ptr<Statics> statics;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Roots> roots;
    std::unique_ptr<layers::index::IndicesContainer> layersSelection;
    std::unique_ptr<selector_detail::SimpleSelection> selection;
    std::uint64_t oldCurrentFrame = 0;
    bool currentFrameChanged = false;
    std::unique_ptr<model::descriptions::Storage> descriptions;
    // Both maps of the assets manager: the assets themselves are shared, never copied.
    std::unique_ptr<assets::AssetsManager> assets;
};

// The topology changes of a session and the registrator recording them.
struct TopologyChanges {
    explicit TopologyChanges(const model::Topology& topology) : registrator(topology, changes) {}
    events::Modify_topology changes;
    model::Topology_notifier_registrator registrator;
};

// The working state of one session.
struct Cache {
    std::unique_ptr<TopologyChanges> topologyChanges;
    bool updateTaken = false;
    // The registrator's change count when the update was last generated.
    std::uint64_t lastChangesCount = 0;
    bool animationTaken = false;
    std::unique_ptr<layers::SelectionChanger> layersSelectionChanger;
    std::unique_ptr<domain::SelectionChanger> selectionChanger;
    std::vector<std::unique_ptr<tools::Data>> addedData;
    std::vector<std::unique_ptr<tools::Data>> deletedData;
    std::vector<std::pair<std::unique_ptr<tools::Data>, std::unique_ptr<tools::Data>>> changedData;
    std::vector<std::unique_ptr<tools::Data>> initialData;
    // Frames whose roots the session snapshots; unset: all.
    layers::index::FramesInterval rootsInterval;
    bool rootsIntervalFixed = false;
};

// The state a finished session replaced, swapped with the scene by undo and redo. Each
// part is present only when the session changed it.
struct UndoRedoSharedData {
    std::unique_ptr<model::Topology> topology;
    std::unique_ptr<events::Modify_topology> topologyEvent;
    std::unique_ptr<layers::Layers> layers;
    std::unique_ptr<Statics> statics;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Roots> roots;
    std::unique_ptr<layers::index::IndicesContainer> layersSelection;
    std::unique_ptr<selector_detail::SimpleSelection> selection;
    std::uint64_t currentFrame = 0;
    bool currentFrameChanged = false;
    tools::DataChanges toolDatas;
    std::unique_ptr<model::descriptions::Storage> descriptions;
    layers::index::FramesInterval rootsInterval;
    std::unique_ptr<additive_layers::UndoRedoData> additiveLayersData;
    std::unique_ptr<assets::AssetsManager> assets;
};

}  // namespace detail

// Direction of a session command's swap.
enum class UndoRedo : int { Undo = 0, Redo = 1 };

}  // namespace domain::scene::session
