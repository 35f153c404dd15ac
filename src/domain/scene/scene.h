#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/events.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/state.h"
#include "logger/scoped_logger.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"

namespace common {
class IMessageHandler;
}

namespace domain {
class Selector;
}

namespace domain::scene {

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
class Scene {
public:
    using Signals = std::tuple<boost::signals2::signal<void(const events::Change_tool_data&)>,
                               boost::signals2::signal<void(const events::Modify_scene&)>,
                               boost::signals2::signal<void(const events::Description_selected&)>,
                               boost::signals2::signal<void(const events::Change_bounds&)>,
                               boost::signals2::signal<void(const events::BeforeInterpolation&)>,
                               boost::signals2::signal<void(const events::AdditiveLayersManagerChanged&)>>;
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
    const model::Topology& getTopology() const { return topology; }
    const model::Data_value_storage& getStatics() const { return statics; }
    const std::vector<std::byte>& getSettings() const { return settings; }
    const interpolation::Update& getUpdate() const { return update; }
    const layers::special::VelocitiesForInterpolator& getVelocities() const { return velocities; }
    // The animation the scene shows.
    const model::Animation_frames& get_animation() const;
    // The layers of the current additive layer.
    const layers::Layers& get_layers() const;
    // The interpolator of the current additive layer.
    const interpolation::Interpolator& get_interpolator() const;
    const additive_layers::Manager& getAdditiveLayersManager() const { return *additiveLayersManager; }
    additive_layers::Manager& getAdditiveLayersManagerNonConst() { return *additiveLayersManager; }
    const assets::AssetsManager& getAssetsManager() const { return assetsManager; }
    // The layer/cell selection.
    const layers::Selector& getLayersSelector() const { return layersSelector; }
    // The object selection and its pivot; changed through sessions (takeSelector).
    const domain::Selector& getSelector() const { return *selector; }
    // Gives the pivot's frozen values and select requests.
    domain::Selector& getSelector() { return *selector; }
    const interpolation::Data_cluster& getDataClustersContainer() const { return *dataClusters; }
    const model::descriptions::Storage& getDescriptionStorage() const { return *descriptionStorage; }
    // The values of Temporary data, computed per frame on demand.
    const model::Temporary& getTemporary() const { return *temporary; }
    // The registry of entity processors.
    const entity3d::ProcessorsStorage& getEntity3dProcessors() const { return entity3dProcessors; }
    // The processor of the scene's model objects.
    const entity3d::Processor& getModelProcessor() const { return entity3dProcessors.get(modelProcessorId); }
    // The registry id of the model processor.
    entity3d::ProcessorId getModelProcessorId() const { return modelProcessorId; }
    CommandManager& getCommandManager() { return commandManager; }
    const CommandManager& getCommandManager() const { return commandManager; }
    common::IMessageHandler* getEventLogOrNull() const { return eventLog; }
    bool isInSession() const { return session != nullptr; }
    // The current frame; with clamp, at most the last frame of a non-empty animation.
    std::uint64_t getCurrentFrame(bool clamp) const;

    // --- changes outside sessions
    // Records and runs a stackable "Change frame" command (nothing when frame is current).
    void setCurrentFrame(std::uint64_t frame);
    // The event log receives failures of sessions, undo and redo; not owned.
    void setEventLog(common::IMessageHandler* log);
    // Sessions opened later send their step names to log.
    void setSessionStepLog(StepLog log) { sessionStepLog = std::move(log); }
    // Sessions opened later also write their steps at Trace.
    void setSessionTracing(bool tracing) { sessionTracing = tracing; }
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
    void addInterpolatorExtProcessing(interpolation::Interpolator::ExtProcessing step, bool before);
    // A new scene with copies of the model, values, settings, assets and additive layers.
    std::unique_ptr<Scene> makeCopyForSave() const;

    // Runs fn in a new session named name and finishes it. A std::exception cancels the
    // session; with an event log its text goes there and the result is false, else it is
    // rethrown.
    bool inSession(std::string name, std::function<void(session::Session&)> fn);

    // --- events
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

    model::Topology topology;
    model::Data_value_storage statics;
    std::vector<std::byte> settings;
    std::unique_ptr<model::Temporary> temporary;
    interpolation::Update update;
    layers::special::VelocitiesForInterpolator velocities;
    layers::Selector layersSelector{[this]() -> const layers::Layers& { return get_layers(); }};
    assets::AssetsManager assetsManager;
    CommandManager commandManager;
    std::unique_ptr<model::descriptions::Storage> descriptionStorage = std::make_unique<model::descriptions::Storage>();
    std::uint64_t currentFrame = 0;
    mutable Signals signals;
    std::vector<boost::signals2::scoped_connection> connections;
    common::IMessageHandler* eventLog = nullptr;
    std::unique_ptr<interpolation::Data_cluster> dataClusters;
    std::unique_ptr<session::Session> session;
    bool sessionsForbidden = false;
    StepLog sessionStepLog;
    bool sessionTracing = false;
    std::map<std::string, session::tools::Tool*> sessionTools;
    std::unique_ptr<additive_layers::Manager> additiveLayersManager;
    entity3d::ProcessorsStorage entity3dProcessors;
    entity3d::ProcessorId modelProcessorId;
    // Declared after the processors: its parts point into them.
    std::unique_ptr<domain::Selector> selector;
};

template <class E>
auto& Scene::signal() const {
    return std::get<boost::signals2::signal<void(const E&)>>(signals);
}

template <class E, class F>
boost::signals2::scoped_connection Scene::connect(const char* name, F&& listener) const {
    return signal<E>().connect([name, listener = std::forward<F>(listener)](const E& event) {
        try {
            listener(event);
        } catch (const std::exception& e) {
            VK_LOG(Error) << "Exception from scene listener '" << name << "': " << e.what();
            throw;
        } catch (...) {
            VK_LOG(Error) << "Exception from scene listener '" << name << "'";
            throw;
        }
    });
}

template <class E>
void Scene::sendSignal(const E& event) const {
    try {
        signal<E>()(event);
    } catch (const std::exception& e) {
        onExceptionFromSignal(e.what());
    } catch (...) {
        onExceptionFromSignal("unknown exception");
    }
}

}  // namespace domain::scene
