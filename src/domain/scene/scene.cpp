#include "domain/scene/scene.h"

#include <fmt/format.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model_processor.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/scene_temporary.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/session.h"
#include "domain/scene/session/session_control.h"

namespace domain::scene {

Scene::Scene()
    : assetsManager(common::PimplPtr<assets::AssetsManager>::make()),
      update(common::PimplPtr<interpolation::Update>::make(
          interpolation::generate_update(topology, rig_node::Rig_context{assetsManager.get()}))),
      velocities(common::PimplPtr<layers::special::VelocitiesForInterpolator>::make()),
      commandManager(common::PimplPtr<CommandManager>::make()),
      descriptionStorage(common::PimplPtr<model::descriptions::Storage>::make()),
      signals(common::PimplPtr<Signals>::make()),
      dataClusters(std::make_unique<interpolation::Data_cluster>()),
      additiveLayersManager(common::PimplPtr<additive_layers::Manager>::make(*this)),
      entity3dProcessors(common::PimplPtr<entity3d::ProcessorsStorage>::make()) {
    // A new scene's tree has no layer yet, so the default selection is the empty one.
    temporary = common::PimplPtr<model::Temporary>::make(attachTemporaryToScene(*this));
    signals->own.push_back(
        connect<events::Modify_scene>("temporary invalidated", [this](const events::Modify_scene& e) {
            if (e.topology || e.values_changed || e.settings_changed || e.layers_changed || e.recalculated) {
                temporary->invalidate();
            }
        }));
    signals->own.push_back(connect<events::Change_bounds>(
        "temporary invalidated", [this](const events::Change_bounds&) { temporary->invalidate(); }));
    // The base interpolator covers the base layer's frames from the start, so the first
    // session has roots to snapshot.
    auto& base = additiveLayersManager->getBaseLayerNonConst();
    base.interpolator.reload(settings, base.layers, *update, topology, *dataClusters, relaxSettings, true);
    modelProcessorId = entity3dProcessors->addProcessor(createModelProcessor(*this), entity3d::SelectionPriority{1});
    selector = common::PimplPtr<domain::Selector>::make(*this);
}

namespace {
// Calls fn on every tool object id of the processor's view tree, a node before its children.
void forEachToolObject(const entity3d::Processor& p, const std::function<void(const Tool_object_id&)>& fn) {
    const auto* view = p.findInterface<entity3d::interfaces::View>();
    if (!view || !view->isDef<entity3d::interfaces::View::viewObject>()) return;
    std::function<void(const entity3d::interfaces::view::Object&)> walk = [&](const auto& node) {
        if (const auto* toolId = std::get_if<Tool_object_id>(&node.id)) fn(*toolId);
        for (const auto& child : node.children) walk(child);
    };
    walk(view->get<entity3d::interfaces::View::viewObject>()());
}
}  // namespace

entity3d::ProcessorId Scene::addEntity3dProcessor(entity3d::Processor&& p, entity3d::SelectionPriority priority) {
    return addEntity3dProcessorWithId(entity3d::ProcessorId(Guid::generateGuid()), std::move(p), priority);
}

entity3d::ProcessorId Scene::addEntity3dProcessorWithId(entity3d::ProcessorId id, entity3d::Processor&& p,
                                                        entity3d::SelectionPriority priority) {
    if (entity3dProcessors->find(id)) {
        throw common::ZvkException(fmt::format("processor {} already exists", to_string(id)));
    }
    events::Change_tool_data inserted;
    forEachToolObject(p, [&](const Tool_object_id& toolId) {
        if (toolId.isNull()) throw common::ZvkException("empty guid of ViewInfo item");
        inserted.changes[toolId] = model::detail::notifier_status::inserted;
    });
    entity3dProcessors->addProcessor(id, std::move(p), priority);
    signal<events::Change_tool_data>()(inserted);
    return id;
}

void Scene::removeEntity3DProcessor(entity3d::ProcessorId id) {
    if (const auto* p = entity3dProcessors->find(id)) {
        events::Change_tool_data erased;
        forEachToolObject(
            *p, [&](const Tool_object_id& toolId) { erased.changes[toolId] = model::detail::notifier_status::erased; });
        signal<events::Change_tool_data>()(erased);
        entity3dProcessors->removeProcessor(id);
    }
    if (session || sessionsForbidden) return;
    if (auto change = selector->deleteUnexistSelection(false)) {
        events::Modify_scene event;
        event.selection = change->event;
        signal<events::Modify_scene>()(event);
    }
}

Scene::~Scene() = default;

const entity3d::Processor& Scene::getModelProcessor() const {
    return entity3dProcessors->get(modelProcessorId);
}

const model::Animation_frames& Scene::get_animation() const {
    return additiveLayersManager->getMainAnimation();
}

const layers::Layers& Scene::get_layers() const {
    return additiveLayersManager->getCurrentLayer().layers;
}

const interpolation::Interpolator& Scene::get_interpolator() const {
    return additiveLayersManager->getCurrentLayer().interpolator;
}

std::uint64_t Scene::getCurrentFrame(bool clamp) const {
    const auto frames = get_animation().size();
    if (clamp && frames > 0) {
        return std::min<std::uint64_t>(currentFrame, frames - 1);
    }
    return currentFrame;
}

void Scene::setCurrentFrame(std::uint64_t frame) {
    if (frame == currentFrame) {
        return;
    }
    const auto setter = [this](std::uint64_t value) {
        return [this, value] {
            currentFrame = value;
            events::Modify_scene event;
            event.frame = get_animation().size() > value;
            signal<events::Modify_scene>()(event);
        };
    };
    auto command = std::make_shared<Command>("Change frame");
    command->redo = setter(frame);
    command->undo = setter(currentFrame);
    command->stackable = true;
    command->modifiesScene = false;
    command->absolute = true;
    commandManager->push(command);
    command->redo();
}

void Scene::setEventLog(common::IMessageHandler* log) {
    eventLog = log;
    commandManager->setEventLog(log);
}

void Scene::setTemporaryLRUFrames(std::uint64_t count) {
    if (count != temporary->getMaxLRUFrames()) {
        temporary->setMaxLRUFrames(count);
    }
}

void Scene::addSessionTool(const std::string& name, session::tools::Tool& tool) {
    if (!sessionTools.emplace(name, &tool).second) {
        throw common::ZvkException(fmt::format("Scene::addSessionTool: tool already exists: {}", name));
    }
}

void Scene::recalcDataClusters() {
    dataClusters = interpolation::makeDataClustersContainer(topology);
}

bool Scene::canApplyInterpolationBounds(const layers::index::FramesInterval& interval) const {
    const auto& base = additiveLayersManager->getBaseLayer();
    if (!interpolateBounds && !base.boundsActive) {
        return false;
    }
    const bool valid = interval.isValid();
    if (base.boundsActive != valid) {
        return true;
    }
    if (!valid) {
        return false;
    }
    return static_cast<std::uint64_t>(base.boundsBegin) != interval.start ||
           static_cast<std::uint64_t>(base.boundsEnd) != interval.end + 1;
}

void Scene::reloadBaseInterpolation() {
    auto& base = additiveLayersManager->getBaseLayerNonConst();
    if (base.boundsActive)
        base.interpolator.bounds = std::pair{base.boundsBegin, base.boundsEnd};
    else
        base.interpolator.bounds.reset();
    base.interpolator.reload(settings, base.layers, *update, topology, *dataClusters, relaxSettings, true);
    const auto localVelocities = layers::special::collect_velocities_for_interpolator(base.layers, topology);
    base.interpolator.interpolate(topology, *update, settings, base.layers, localVelocities, statics, *base.animation,
                                  epsilon, relaxSettings, interpolateLevel);
    VK_LOG(Info) << "Interpolator reloaded [" << base.interpolator.beginFrame() << ", " << base.interpolator.endFrame()
                 << ")";
    sendSignal(events::Change_bounds{});
}

void Scene::setInterpolationBounds(const layers::index::FramesInterval& interval) {
    if (session) {
        return;
    }
    auto& base = additiveLayersManager->getBaseLayerNonConst();
    if (!interpolateBounds) {
        if (base.boundsActive) {
            base.boundsActive = false;
            reloadBaseInterpolation();
        }
        return;
    }
    const bool valid = interval.isValid();
    const int begin = valid ? static_cast<int>(interval.start) : 0;
    const int end = valid ? static_cast<int>(interval.end + 1) : 0;
    if (valid && base.boundsActive && base.boundsBegin == begin && base.boundsEnd == end) {
        return;
    }
    if (!valid && !base.boundsActive) {
        return;
    }
    if (valid) {
        base.boundsBegin = begin;
        base.boundsEnd = end;
        base.boundsActive = true;
    } else {
        base.boundsActive = false;
    }
    try {
        reloadBaseInterpolation();
    } catch (const std::exception& e) {
        if (eventLog != nullptr) {
            eventLog->process(fmt::format("The attempt to reload interpolator within the bounds [{}, {}] was failed. "
                                          "Error {}.Interpolator was restored to default state",
                                          begin, end, e.what()),
                              common::IMessageHandler::Level::Warning, {}, true);
        }
        base.boundsActive = false;
        reloadBaseInterpolation();
    }
}

void Scene::addInterpolatorExtProcessing(ExtProcessing step, bool before) {
    additiveLayersManager->getBaseLayerNonConst().interpolator.addExtProcessing(std::move(step), before);
}

std::unique_ptr<Scene> Scene::makeCopyForSave() const {
    auto copy = std::make_unique<Scene>();
    copy->topology.copy(topology);
    copy->statics = statics;
    copy->settings = settings;
    assets::copyAssetManager(*copy->assetsManager, *assetsManager);
    copy->descriptionStorage->copyFrom(*descriptionStorage);
    additiveLayersManager->copyTo(*copy->additiveLayersManager);
    return copy;
}

bool Scene::inSession(std::string name, std::function<void(session::Session&)> fn) {
    return session::SessionControl(*this).inSession({std::move(fn), std::move(name), true, nullptr});
}

void Scene::sendSignalFromTool() const {
    signal<events::Change_tool_data>()(events::Change_tool_data{});
}

void Scene::onExceptionFromSignal(const char* text) const {
    VK_LOG(Error) << "Scene.onExceptionFromSignal: " << text;
}

}  // namespace domain::scene
