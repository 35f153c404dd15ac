#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/generic_id.h"
#include "common/pimpl_ptr.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/state.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

namespace common {
class IMessageHandler;
}

namespace boost::signals2 {
class scoped_connection;
}

namespace domain {
class Selector;
}

namespace domain::scene {

class CommandManager;
namespace additive_layers {
class Manager;
}
namespace assets {
class AssetsManager;
}
namespace entity3d {
class Processor;
class ProcessorsStorage;
using ProcessorId = common::GenericId<Processor>;
enum class SelectionPriority : int;
}  // namespace entity3d
namespace interpolation {
class Data_cluster;
class Interpolator;
class Update;
struct Ext_processing_args;
}  // namespace interpolation
namespace layers::index {
struct FramesInterval;
}
namespace layers::special {
struct VelocitiesForInterpolator;
}
namespace model {
class Temporary;
namespace descriptions {
class Storage;
}
}  // namespace model

namespace session {
class Session;
class SessionControl;
namespace tools {
class Tool;
}
}  // namespace session

// The domain state of one open scene. Every change of its model, layers, values and
// settings goes through an edit session (inSession); readers use the constant accessors.
// Used from one thread; neither copied nor moved.
//
// Its heavy parts are held behind pointers so that this header stays cheap; the event
// signals and connect/sendSignal are in scene_signals.h, for the units that use them.
class Scene {
public:
    // The event signals and the scene's own connections (scene_signals.h).
    struct Signals;
    // A step of the base interpolator added by addInterpolatorExtProcessing (the same type
    // as interpolation::Interpolator::ExtProcessing).
    using ExtProcessing = std::function<void(interpolation::Ext_processing_args&&)>;
    using StepLog = std::function<void(std::string_view)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Editing state shared with the presentation layer.
    State state;
    // Settings of the frame (equilibrium) solver.
    rig_engine::articulated_skeleton::Equilibrate_settings equilibrateSettings;
    // Settings of relaxation between keys.
    interpolation::Relax_settings relaxSettings;
    // An entity edit that runs frame physics runs it twice.
    bool additionalPhysicsCall = false;
    // Level of every rig-update and physics evaluation of a frame.
    int updateLevel = 3;
    // Level of the interpolation; its extra steps run only when not negative.
    int interpolateLevel = 3;
    // Whether setInterpolationBounds may limit interpolation to an interval.
    bool interpolateBounds = true;
    // Tolerance of the interpolation.
    float epsilon = 1e-5f;

    // --- readers
    const model::Topology& getTopology() const { return topology_; }
    const model::Data_value_storage& getStatics() const { return statics_; }
    const std::vector<std::byte>& getSettings() const { return settings_; }
    const interpolation::Update& getUpdate() const { return *update_; }
    const layers::special::VelocitiesForInterpolator& getVelocities() const { return *velocities_; }
    // The animation the scene shows.
    const model::Animation_frames& get_animation() const;
    // The layers of the current additive layer.
    const layers::Layers& get_layers() const;
    // The interpolator of the current additive layer.
    const interpolation::Interpolator& get_interpolator() const;
    const additive_layers::Manager& getAdditiveLayersManager() const { return *additiveLayersManager_; }
    additive_layers::Manager& getAdditiveLayersManagerNonConst() { return *additiveLayersManager_; }
    const assets::AssetsManager& getAssetsManager() const { return *assetsManager_; }
    // The layer/cell selection.
    const layers::Selector& getLayersSelector() const { return layersSelector_; }
    // Opens its own sessions and keeps the uncheckable folders.
    layers::Selector& getLayersSelector() { return layersSelector_; }
    // The object selection and its pivot; changed through sessions (takeSelector).
    const domain::Selector& getSelector() const { return *selector_; }
    // Gives the pivot's frozen values and select requests.
    domain::Selector& getSelector() { return *selector_; }
    const interpolation::Data_cluster& getDataClustersContainer() const { return *dataClusters_; }
    const model::descriptions::Storage& getDescriptionStorage() const { return *descriptionStorage_; }
    // The values of Temporary data, computed per frame on demand.
    const model::Temporary& getTemporary() const { return *temporary_; }
    // The registry of entity processors.
    const entity3d::ProcessorsStorage& getEntity3dProcessors() const { return *entity3dProcessors_; }
    // The processor of the scene's model objects.
    const entity3d::Processor& getModelProcessor() const;
    // The registry id of the model processor.
    entity3d::ProcessorId getModelProcessorId() const { return modelProcessorId_; }
    CommandManager& getCommandManager() { return *commandManager_; }
    const CommandManager& getCommandManager() const { return *commandManager_; }
    common::IMessageHandler* getEventLogOrNull() const { return eventLog_; }
    bool isInSession() const { return session_ != nullptr; }
    // The current frame; with clamp, at most the last frame of a non-empty animation.
    std::uint64_t getCurrentFrame(bool clamp) const;

    // --- changes outside sessions
    // Records and runs a stackable "Change frame" command (nothing when frame is current).
    void setCurrentFrame(std::uint64_t frame);
    // The event log receives failures of sessions, undo and redo; not owned.
    void setEventLog(common::IMessageHandler* log);
    // Sessions opened later send their step names to log.
    void setSessionStepLog(StepLog log) { sessionStepLog_ = std::move(log); }
    // Sessions opened later also write their steps at Trace.
    void setSessionTracing(bool tracing) { sessionTracing_ = tracing; }
    // Sets how many frames the temporary values keep per thread (when it differs).
    void setTemporaryLRUFrames(std::uint64_t count);
    // Registers p under a new random id and returns it (see addEntity3dProcessorWithId).
    entity3d::ProcessorId addEntity3dProcessor(entity3d::Processor&& p, entity3d::SelectionPriority priority);
    // Registers p under id and reports its view-tree objects as inserted (Change_tool_data).
    // common::ZvkException "processor {} already exists" when id is taken, "empty guid of
    // ViewInfo item" when a tool object of the tree has a null id; nothing changes then.
    entity3d::ProcessorId addEntity3dProcessorWithId(entity3d::ProcessorId id, entity3d::Processor&& p,
                                                     entity3d::SelectionPriority priority);
    // Reports the processor's view-tree objects as erased, unregisters it and drops selected
    // objects that no processor owns any more (outside sessions).
    void removeEntity3DProcessor(entity3d::ProcessorId id);
    // Registers a session tool; common::ZvkException when the name is taken.
    void addSessionTool(const std::string& name, session::tools::Tool& tool);
    // Replaces the data clusters by those of the topology.
    void recalcDataClusters();
    // Whether setInterpolationBounds(interval) would change anything.
    bool canApplyInterpolationBounds(const layers::index::FramesInterval& interval) const;
    // Limits (valid interval) or frees the base layer's interpolation and reloads it;
    // nothing while a session is open.
    void setInterpolationBounds(const layers::index::FramesInterval& interval);
    // Appends an extra step of the base interpolator, run before (before true) or after
    // the frames are evaluated.
    void addInterpolatorExtProcessing(ExtProcessing step, bool before);
    // A new scene with copies of the model, values, settings, assets and additive layers.
    std::unique_ptr<Scene> makeCopyForSave() const;

    // Runs fn in a new session named name and finishes it. A std::exception cancels the
    // session; with an event log its text goes there and the result is false, else it is
    // rethrown.
    bool inSession(std::string name, std::function<void(session::Session&)> fn);

    // --- events (the templates are defined in scene_signals.h)
    // Connects listener (named for the log; the text must outlive the connection) at the
    // back of the signal of event type E.
    template <class E, class F>
    boost::signals2::scoped_connection connect(const char* name, F&& listener) const;
    // Delivers event to its listeners. An exception from a listener ends this delivery
    // and is logged at Error with the listener's name; it does not leave.
    template <class E>
    void sendSignal(const E& event) const;
    // Emits an empty Change_tool_data: listeners refresh every tool object.
    void sendSignalFromTool() const;
    // Logs the failure of a listener at Error; the scene goes on.
    void onExceptionFromSignal(const char* text) const;

private:
    friend class session::Session;
    friend class session::SessionControl;

    template <class E>
    auto& signal() const;
    void reloadBaseInterpolation();

    model::Topology topology_;
    model::Data_value_storage statics_;
    std::vector<std::byte> settings_;
    common::PimplPtr<model::Temporary> temporary_;
    // Before the update, which is compiled with it.
    common::PimplPtr<assets::AssetsManager> assetsManager_;
    common::PimplPtr<interpolation::Update> update_;
    common::PimplPtr<layers::special::VelocitiesForInterpolator> velocities_;
    layers::Selector layersSelector_{*this};
    common::PimplPtr<CommandManager> commandManager_;
    common::PimplPtr<model::descriptions::Storage> descriptionStorage_;
    std::uint64_t currentFrame_ = 0;
    common::PimplPtr<Signals> signals_;
    common::IMessageHandler* eventLog_ = nullptr;
    std::unique_ptr<interpolation::Data_cluster> dataClusters_;
    std::unique_ptr<session::Session> session_;
    bool sessionsForbidden_ = false;
    StepLog sessionStepLog_;
    bool sessionTracing_ = false;
    std::map<std::string, session::tools::Tool*> sessionTools_;
    common::PimplPtr<additive_layers::Manager> additiveLayersManager_;
    common::PimplPtr<entity3d::ProcessorsStorage> entity3dProcessors_;
    entity3d::ProcessorId modelProcessorId_;
    // Declared after the processors: its parts point into them.
    common::PimplPtr<domain::Selector> selector_;
};

}  // namespace domain::scene
