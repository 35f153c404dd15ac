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
    : assetsManager_(common::PimplPtr<assets::AssetsManager>::make()),
      update_(common::PimplPtr<interpolation::Update>::make(
          interpolation::generate_update(topology_, rig_node::Rig_context{assetsManager_.get()}))),
      velocities_(common::PimplPtr<layers::special::VelocitiesForInterpolator>::make()),
      commandManager_(common::PimplPtr<CommandManager>::make()),
      descriptionStorage_(common::PimplPtr<model::descriptions::Storage>::make()),
      signals_(common::PimplPtr<Signals>::make()),
      dataClusters_(std::make_unique<interpolation::Data_cluster>()),
      additiveLayersManager_(common::PimplPtr<additive_layers::Manager>::make(*this)),
      entity3dProcessors_(common::PimplPtr<entity3d::ProcessorsStorage>::make()) {
    // The layer selection starts empty; the default layer is not selected here.
    temporary_ = common::PimplPtr<model::Temporary>::make(attachTemporaryToScene(*this));
    signals_->own.push_back(
        connect<events::Modify_scene>("temporary invalidated", [this](const events::Modify_scene& e) {
            if (e.topology || e.values_changed || e.settings_changed || e.layers_changed || e.recalculated) {
                temporary_->invalidate();
            }
        }));
    signals_->own.push_back(connect<events::Change_bounds>(
        "temporary invalidated", [this](const events::Change_bounds&) { temporary_->invalidate(); }));
    // The base interpolator covers the base layer's frames from the start, so the first
    // session has roots to snapshot.
    auto& base = additiveLayersManager_->getBaseLayerNonConst();
    base.interpolator.reload(settings_, base.layers, *update_, topology_, *dataClusters_, relaxSettings, true);
    modelProcessorId_ = entity3dProcessors_->addProcessor(createModelProcessor(*this), entity3d::SelectionPriority{1});
    selector_ = common::PimplPtr<domain::Selector>::make(*this);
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
    if (entity3dProcessors_->find(id)) {
        throw common::ZvkException(fmt::format("processor {} already exists", to_string(id)));
    }
    events::Change_tool_data inserted;
    forEachToolObject(p, [&](const Tool_object_id& toolId) {
        if (toolId.isNull()) throw common::ZvkException("empty guid of ViewInfo item");
        inserted.changes[toolId] = model::detail::notifier_status::inserted;
    });
    entity3dProcessors_->addProcessor(id, std::move(p), priority);
    signal<events::Change_tool_data>()(inserted);
    return id;
}

void Scene::removeEntity3DProcessor(entity3d::ProcessorId id) {
    if (const auto* p = entity3dProcessors_->find(id)) {
        events::Change_tool_data erased;
        forEachToolObject(
            *p, [&](const Tool_object_id& toolId) { erased.changes[toolId] = model::detail::notifier_status::erased; });
        signal<events::Change_tool_data>()(erased);
        entity3dProcessors_->removeProcessor(id);
    }
    if (session_ || sessionsForbidden_) return;
    if (auto change = selector_->deleteUnexistSelection(false)) {
        events::Modify_scene event;
        event.selection = change->event;
        signal<events::Modify_scene>()(event);
    }
}

Scene::~Scene() = default;

const entity3d::Processor& Scene::getModelProcessor() const {
    return entity3dProcessors_->get(modelProcessorId_);
}

const model::Animation_frames& Scene::get_animation() const {
    return additiveLayersManager_->getMainAnimation();
}

const layers::Layers& Scene::get_layers() const {
    return additiveLayersManager_->getCurrentLayer().layers;
}

const interpolation::Interpolator& Scene::get_interpolator() const {
    return additiveLayersManager_->getCurrentLayer().interpolator;
}

std::uint64_t Scene::getCurrentFrame(bool clamp) const {
    const auto frames = get_animation().size();
    if (clamp && frames > 0) {
        return std::min<std::uint64_t>(currentFrame_, frames - 1);
    }
    return currentFrame_;
}

void Scene::setCurrentFrame(std::uint64_t frame) {
    if (frame == currentFrame_) {
        return;
    }
    const auto setter = [this](std::uint64_t value) {
        return [this, value] {
            currentFrame_ = value;
            events::Modify_scene event;
            event.frame = get_animation().size() > value;
            signal<events::Modify_scene>()(event);
        };
    };
    auto command = std::make_shared<Command>("Change frame");
    command->redo = setter(frame);
    command->undo = setter(currentFrame_);
    command->stackable = true;
    command->modifiesScene = false;
    command->absolute = true;
    commandManager_->push(command);
    command->redo();
}

void Scene::setEventLog(common::IMessageHandler* log) {
    eventLog_ = log;
    commandManager_->setEventLog(log);
}

void Scene::setTemporaryLRUFrames(std::uint64_t count) {
    if (count != temporary_->getMaxLRUFrames()) {
        temporary_->setMaxLRUFrames(count);
    }
}

void Scene::addSessionTool(const std::string& name, session::tools::Tool& tool) {
    if (!sessionTools_.emplace(name, &tool).second) {
        throw common::ZvkException(fmt::format("Scene::addSessionTool: tool already exists: {}", name));
    }
}

void Scene::recalcDataClusters() {
    dataClusters_ = interpolation::makeDataClustersContainer(topology_);
}

bool Scene::canApplyInterpolationBounds(const layers::index::FramesInterval& interval) const {
    const auto& base = additiveLayersManager_->getBaseLayer();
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
    auto& base = additiveLayersManager_->getBaseLayerNonConst();
    if (base.boundsActive)
        base.interpolator.bounds = std::pair{base.boundsBegin, base.boundsEnd};
    else
        base.interpolator.bounds.reset();
    base.interpolator.reload(settings_, base.layers, *update_, topology_, *dataClusters_, relaxSettings, true);
    const auto localVelocities = layers::special::collect_velocities_for_interpolator(base.layers, topology_);
    base.interpolator.interpolate(topology_, *update_, settings_, base.layers, localVelocities, statics_,
                                  *base.animation, epsilon, relaxSettings, interpolateLevel);
    VK_LOG(Info) << "Interpolator reloaded [" << base.interpolator.beginFrame() << ", " << base.interpolator.endFrame()
                 << ")";
    sendSignal(events::Change_bounds{});
}

void Scene::setInterpolationBounds(const layers::index::FramesInterval& interval) {
    if (session_) {
        return;
    }
    auto& base = additiveLayersManager_->getBaseLayerNonConst();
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
        if (eventLog_ != nullptr) {
            eventLog_->process(fmt::format("The attempt to reload interpolator within the bounds [{}, {}] was failed. "
                                           "Error {}.Interpolator was restored to default state",
                                           begin, end, e.what()),
                               common::IMessageHandler::Level::Warning, {}, true);
        }
        base.boundsActive = false;
        reloadBaseInterpolation();
    }
}

void Scene::addInterpolatorExtProcessing(ExtProcessing step, bool before) {
    additiveLayersManager_->getBaseLayerNonConst().interpolator.addExtProcessing(std::move(step), before);
}

std::unique_ptr<Scene> Scene::makeCopyForSave() const {
    auto copy = std::make_unique<Scene>();
    copy->topology_.copy(topology_);
    copy->statics_ = statics_;
    copy->settings_ = settings_;
    assets::copyAssetManager(*copy->assetsManager_, *assetsManager_);
    copy->descriptionStorage_->copyFrom(*descriptionStorage_);
    additiveLayersManager_->copyTo(*copy->additiveLayersManager_);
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
