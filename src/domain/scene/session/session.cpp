#include "domain/scene/session/session.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/cycle_offset.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/session/roots.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "logger/scoped_logger.h"

namespace domain::scene::session {

namespace {

void trace(std::string_view what) {
    VK_LOG(Trace) << "::session." << what;
}

void sendStep(const StepLog& log, std::string_view name) {
    if (log) {
        log(name);
    }
}

// Inserted and erased exchange places, so the change set reports the opposite direction.
template <class Map>
void invert(Map& map) {
    using model::detail::notifier_status;
    for (auto& [key, status] : map) {
        if (status == notifier_status::inserted) {
            status = notifier_status::erased;
        } else if (status == notifier_status::erased) {
            status = notifier_status::inserted;
        }
    }
}

void invert(events::Modify_topology& changes) {
    invert(changes.model_objects);
    invert(changes.datas);
    invert(changes.settings);
    invert(changes.behaviours);
    invert(changes.hierarchy_update.regular_functions);
    invert(changes.hierarchy_update.setting_functions);
    invert(changes.hierarchy_update.connections);
    invert(changes.hierarchy_update.groups);
    invert(changes.hierarchy_update.objects);
}

bool frameInsideAnimation(const detail::Init& init) {
    return *init.currentFrame < init.animation->size();
}

}  // namespace

bool makeRecalcs(const detail::Init& init, bool topology, bool layers, bool settings, bool statics, const Roots* roots,
                 detail::Cache* cache, const StepLog& log, const layers::index::FramesInterval& rootsInterval) {
    auto& scene = *init.scene;
    auto& manager = *init.additiveLayersManager;
    const bool restore = roots != nullptr && cache == nullptr;
    const auto step = [&](std::string_view name) { sendStep(log, name); };

    if (layers) {
        step("normalizeAndCheckLayers");
        manager.beforeNormalizeSections();
        layers::Editor(*init.layers).normalizeSections(*init.topology);
        // A scene gets its folder tree from the tree editor's default set-up, which does not
        // exist yet: until then layers without any folder get the checks of their own content.
        if (init.layers->folders.empty()) {
            layers::special::invariant_of_layers(*init.layers, *init.topology);
        } else {
            layers::special::invariant(*init.layers, *init.topology);
        }
    }
    if (layers && !(roots != nullptr && topology)) {
        step("resizeAnimationByLayers");
        if (!manager.tryResizeAnimationByLayers()) {
            layers::special::fit_animation_size_by_layers(*init.layers, *init.animation);
        }
    }
    if (topology && roots != nullptr) {
        step("resizeAnimationByLayersAndTopology");
        auto& animation = *init.animation;
        const auto count = layers::special::frames_count(*init.layers);
        if (animation.size() > count) {
            animation.erase(animation.begin() + static_cast<std::ptrdiff_t>(count), animation.end());
        }
        animation.resize(count);
        for (auto& frame : animation) {
            model::shape_storage(*init.topology, model::Data::Mode::Animation, frame);
        }
    }
    if (topology) {
        bool due = true;
        if (cache != nullptr) {
            const auto* changes = cache->topologyChanges.get();
            if (cache->updateTaken || changes == nullptr ||
                changes->registrator.changes_count == cache->lastChangesCount) {
                due = false;
            } else {
                cache->lastChangesCount = changes->registrator.changes_count;
            }
        }
        if (due) {
            step("generateUpdate");
            *init.update = interpolation::generate_update(*init.topology, rig_node::Rig_context{&scene.getAssetsManager()});
        }
        step("recalcDataClusters");
        *init.dataClusters = interpolation::makeDataClustersContainer(*init.topology);
        step("recalcCyclesOffsets");
        for (auto& [id, layer] : init.layers->layers.layerById) {
            for (auto& cycle : layer.cycles) {
                if (cycle.offset) {
                    layers::createCycleOffset(*init.topology, *init.statics, layer, cycle);
                }
            }
        }
    }
    if (layers || settings || topology) {
        step("reloadInterpolator");
        if (!manager.reloadInterpolator()) {
            init.interpolator->reload(*init.settings, *init.layers, *init.update, *init.topology, **init.dataClusters,
                                      scene.relaxSettings, true);
        }
    }
    // Velocities are keyed by Animation rank, which a topology change shifts. Only layers
    // held for writing may change: others have no snapshot an undo could restore.
    if (layers || topology) {
        step("recalcVelocities");
        *init.velocities = layers ? layers::special::make_velocities_for_interpolator(*init.layers, *init.topology)
                                  : layers::special::collect_velocities_for_interpolator(*init.layers, *init.topology);
    }
    if (statics) {
        step("setInterpolatorAsModified");
        init.interpolator->setModified();
    }
    if (restore) {
        session::log(log, "restoreRoots", rootsInterval);
        restoreRoots(*roots, *init.animation, *init.topology, *init.interpolator, rootsInterval);
    }

    const bool changed = topology || layers || settings || statics;
    if (!restore && !changed && !(cache != nullptr && cache->animationTaken)) {
        return false;
    }
    scene.sendSignal(events::BeforeInterpolation{topology, layers});
    if (manager.makeRecalcs(topology)) {
        return true;
    }
    step("interpolate");
    init.interpolator->interpolate(*init.topology, *init.update, *init.settings, *init.layers, *init.velocities,
                                   *init.statics, *init.animation, scene.epsilon, scene.relaxSettings,
                                   scene.interpolateLevel);
    manager.onInterpolated();
    return true;
}

Session::Session(detail::Init init) : init(std::move(init)), changer(cache) {}

Session::~Session() = default;

void Session::step(std::string_view name) const {
    sendStep(log, name);
}

void Session::setLogging(StepLog stepLog, bool trace) {
    log = std::move(stepLog);
    tracing = trace;
    if (tracing) {
        session::trace("start");
    }
}

model::Topology& Session::takeTopology() {
    if (!saved.topology) {
        step("saveTopology");
        saved.topology = std::make_unique<model::Topology>(*init.topology);
        cache.topologyChanges = std::make_unique<detail::TopologyChanges>(*init.topology);
        saveRootsIfNeed(true);
        init.additiveLayersManager->onTopologyTaken();
    }
    return *init.topology;
}

layers::Layers& Session::takeLayers(bool withRoots) {
    if (!saved.layers) {
        step("saveLayers");
        saved.layers = std::make_unique<layers::Layers>(*init.layers);
        saveRootsIfNeed(withRoots);
    }
    return *init.layers;
}

Statics& Session::takeStatics() {
    if (!saved.statics) {
        step("saveStatics");
        saved.statics = std::make_unique<Statics>(*init.statics);
        saveRootsIfNeed(false);
    }
    return *init.statics;
}

Settings& Session::takeSettings() {
    if (!saved.settings) {
        step("saveSettings");
        saved.settings = std::make_unique<Settings>(*init.settings);
        saveRootsIfNeed(true);
    }
    return *init.settings;
}

model::Animation_frames& Session::takeAnimation(bool withRoots) {
    step("setAnimationWasTaken");
    cache.animationTaken = true;
    saveRootsIfNeed(withRoots);
    return *init.animation;
}

interpolation::Update& Session::takeUpdate() {
    if (!cache.updateTaken) {
        step("setUpdateWasTaken");
        cache.updateTaken = true;
    }
    return *init.update;
}

model::descriptions::Storage& Session::takeDescriptionStorage() {
    if (!saved.descriptions) {
        step("saveDescriptionStorage");
        saved.descriptions = std::make_unique<model::descriptions::Storage>();
        saved.descriptions->copyFrom(*init.descriptions);
    }
    return *init.descriptions;
}

domain::SelectionChanger& Session::takeSelector() {
    if (!saved.selection) {
        step("saveSelection");
        saved.selection = std::make_unique<selector_detail::SimpleSelection>(init.selector->simpleSelection());
    }
    if (!cache.selectionChanger) {
        cache.selectionChanger = std::make_unique<domain::SelectionChanger>(*init.selector);
    }
    return *cache.selectionChanger;
}

namespace {
void mergeSelection(events::Modify_scene& event, const SelectionChange& change) {
    if (event.selection) {
        event.selection->idsChanged |= change.idsChanged;
        event.selection->pivotChanged |= change.pivotChanged;
    } else {
        event.selection = change;
    }
}
}  // namespace

void Session::refreshSelection(events::Modify_scene& event, domain::Selector& selector, detail::Saved* saved) {
    const bool keepOld = saved && !saved->selection;
    if (auto change = selector.deleteUnexistSelection(keepOld)) {
        if (keepOld) {
            saved->selection = std::make_unique<selector_detail::SimpleSelection>(std::move(change->oldSelection));
        }
        mergeSelection(event, change->event);
    }
    if (event.selection) {
        selector.getPivot().recalc_top_object_ids();
    }
}

void Session::selectLayersBySelectedObjects() {
    using entity3d::interfaces::Naming;
    std::vector<Guid> layerIds;
    std::unordered_set<Guid> seen;
    for (const auto& part : init.selector->getAllParts()) {
        const auto* naming = part.processor->findInterface<Naming>();
        if (!naming || !naming->isDef<Naming::layerIds>()) continue;
        for (const auto& id : naming->get<Naming::layerIds>()(*part.ids)) {
            if (seen.insert(id).second) layerIds.push_back(id);
        }
    }
    if (layerIds.empty()) return;
    auto& changer = takeLayersSelector();
    const auto interval = init.layersSelector->selection().framesInterval();
    layers::index::IndicesContainer selection(layerIds, layers::index::FramesIndices(interval));
    if (selection != init.layersSelector->selection()) {
        changer.setFullSelectionByParts(std::move(selection));
    }
}

layers::SelectionChanger& Session::takeLayersSelector() {
    if (!saved.layersSelection) {
        step("saveLayersSelection");
        saved.layersSelection = std::make_unique<layers::index::IndicesContainer>(init.layersSelector->selection());
        cache.layersSelectionChanger = std::make_unique<layers::SelectionChanger>(*init.layersSelector);
    }
    return *cache.layersSelectionChanger;
}

bool Session::layersSelectionWasChanged() const {
    return saved.layersSelection && *saved.layersSelection != init.layersSelector->selection();
}

void Session::setCurrentFrame(std::uint64_t frame) {
    if (frame == *init.currentFrame) {
        return;
    }
    if (!saved.currentFrameChanged) {
        saved.oldCurrentFrame = *init.currentFrame;
        saved.currentFrameChanged = true;
    }
    *init.currentFrame = frame;
}

void Session::saveRootsIfNeed(bool resetInterval) {
    if (resetInterval) {
        setRootsFramesInterval({});
    }
    if (saved.roots) {
        return;
    }
    step("saveRoots");
    cache.rootsIntervalFixed = true;
    saved.roots = makeRoots(*init.animation, *init.topology, *init.interpolator, cache.rootsInterval, log);
    init.additiveLayersManager->onAnimationTaken();
}

void Session::setRootsFramesInterval(const layers::index::FramesInterval& interval) {
    using layers::index::FramesInterval;
    const auto& rootLists = init.interpolator->getRootLists();
    if (rootLists.empty()) {
        return;
    }
    const std::uint64_t last = rootLists.size() - 1;
    const bool valid = interval.isValid();
    if (!cache.rootsIntervalFixed) {
        cache.rootsIntervalFixed = true;
        if (valid && (interval.start != 0 || interval.end < last)) {
            cache.rootsInterval = {interval.start, std::min(interval.end, last)};
        }
        return;
    }
    const auto [b, e] = cache.rootsInterval;
    if (e == FramesInterval::unset || b == FramesInterval::unset || e < b) {
        return;
    }
    const FramesInterval requested = valid ? FramesInterval{interval.start, std::min(interval.end, last)}
                                           : FramesInterval{0, last};
    if (requested == cache.rootsInterval) {
        return;
    }
    if (saved.roots) {
        // The whole animation, the frames already covered keeping their first values.
        const FramesInterval covered{b, e};
        auto merged = makeRoots(*init.animation, *init.topology, *init.interpolator, {}, log, &covered);
        for (std::uint64_t i = 0; i < saved.roots->size() && b + i < merged->size(); ++i) {
            (*merged)[b + i] = std::move((*saved.roots)[i]);
        }
        saved.roots = std::move(merged);
        cache.rootsInterval = {};
        return;
    }
    cache.rootsInterval = valid ? FramesInterval{std::min(interval.start, b), std::max(interval.end, e)} : FramesInterval{};
}

bool Session::dataWasChanged() const {
    return saved.layers || saved.topology || saved.statics || saved.settings || cache.animationTaken ||
           cache.updateTaken;
}

void Session::onEnd() {
    init.additiveLayersManager->onEndSession();
}

void Session::endWithoutFinish() {
    events::Modify_scene event;
    event.intermediate = true;
    event.values_changed = dataWasChanged();
    event.layers_selection_changed = layersSelectionWasChanged();
    init.scene->sendSignal(event);
}

void Session::finish() {
    step("finish");
    if (tracing) {
        trace("finish");
    }
    if (cache.animationTaken) {
        if (const auto [index, broken] = checkAndRestoreAnimationIfNeed(*init.animation, *init.topology); broken) {
            throw common::ZvkException(fmt::format("Session::finish: broken frame: {}", index));
        }
    }
    const bool topology = saved.topology != nullptr;
    const bool layers = saved.layers != nullptr;
    const bool settings = saved.settings != nullptr;
    const bool statics = saved.statics != nullptr;
    const bool recalculated =
        makeRecalcs(init, topology, layers, settings, statics, nullptr, &cache, log, cache.rootsInterval);

    events::Modify_scene event;
    if (topology) {
        event.topology = std::move(cache.topologyChanges->changes);
        cache.topologyChanges.reset();
    }
    event.values_changed = dataWasChanged();
    event.settings_changed = settings;
    event.layers_changed = layers;
    event.recalculated = recalculated;
    if (saved.selection) {
        const auto& before = *saved.selection;
        SelectionChange change;
        change.idsChanged = before.ids != init.selector->getIds();
        change.pivotChanged = before.pivotId != init.selector->getPivot().getPivotId() ||
                              before.rotationId != init.selector->getPivot().getRotationId();
        if (change.idsChanged || change.pivotChanged) event.selection = change;
    }
    refreshSelection(event, *init.selector, &saved);
    if (event.selection && !saved.layersSelection) {
        selectLayersBySelectedObjects();
    }
    event.layers_selection_changed = layersSelectionWasChanged();
    if (event.layers_changed || event.layers_selection_changed) {
        if (layers::SelectionChanger(*init.layersSelector).refresh()) {
            event.layers_selection_changed = true;
        }
    }
    if (saved.currentFrameChanged) {
        event.frame = frameInsideAnimation(init);
    }

    // Data the tools registered before editing go back to their tools, which may record
    // changes against them.
    for (auto& data : cache.initialData) {
        const std::string name = data ? data->name : std::string();
        try {
            init.tools->at(name)->onFinish(data, changer);
        } catch (const std::exception& e) {
            VK_LOG(Error) << "failed at session.tool.onFinish: " << name << ":\n" << e.what();
        }
    }
    cache.initialData.clear();
    for (const auto& [name, tool] : *init.tools) {
        try {
            tool->onPreliminaryEvent(tools::PreliminaryEvent{event, changer});
        } catch (const std::exception& e) {
            VK_LOG(Error) << "failed at session.tool.PreliminaryEvent: " << name << ":\n" << e.what();
        }
    }
    event.tool_data_changed = !cache.addedData.empty() || !cache.deletedData.empty() || !cache.changedData.empty();
    event.descriptions_changed = saved.descriptions != nullptr;

    const bool heavy = event.values_changed || event.layers_changed || event.recalculated || event.tool_data_changed ||
                       event.topology.has_value();
    const bool light = event.selection.has_value() || event.layers_selection_changed || event.descriptions_changed;
    const bool frameOnly = event.frame.has_value() && !heavy && !light;
    if (!heavy && !light && !frameOnly) {
        step("avoid saving");
        onEnd();
        return;
    }

    auto changes = tools::makeToolDatas(cache);
    tools::visitTools(init, changes, tools::FinalEvent::Reason::Finish);
    refreshSelection(event, *init.selector, &saved);
    init.scene->sendSignal(event);

    auto record = std::make_shared<detail::UndoRedoSharedData>();
    if (event.topology) {
        record->topology = std::move(saved.topology);
        record->topologyEvent = std::make_unique<events::Modify_topology>(*event.topology);
    }
    if (event.layers_changed) {
        record->layers = std::move(saved.layers);
    }
    if (event.values_changed) {
        record->statics = std::move(saved.statics);
        record->settings = std::move(saved.settings);
        record->roots = std::move(saved.roots);
        record->rootsInterval = cache.rootsInterval;
    }
    if (event.frame) {
        record->currentFrame = saved.oldCurrentFrame;
        record->currentFrameChanged = true;
    }
    if (event.layers_selection_changed) {
        record->layersSelection = std::move(saved.layersSelection);
    }
    if (event.selection) {
        record->selection = std::move(saved.selection);
    }
    record->toolDatas = std::move(changes);
    record->descriptions = std::move(saved.descriptions);
    record->additiveLayersData = init.additiveLayersManager->findSharedDataForSession();

    auto command = std::make_shared<Command>(init.name);
    auto swap = makeUndoRedoFunc();
    command->undo = [record, swap] { swap(*record, UndoRedo::Undo); };
    command->redo = [record, swap] { swap(*record, UndoRedo::Redo); };
    command->stackable = frameOnly;
    command->modifiesScene = heavy;
    init.scene->getCommandManager().push(std::move(command));
    onEnd();
}

void Session::cancel() {
    step("cancel");
    if (tracing) {
        trace("cancel");
    }
    if (cache.animationTaken) {
        checkAndRestoreAnimationIfNeed(*init.animation, *init.topology);
    }
    // Restoring the topology exchanges every record; that is no change of the session.
    cache.topologyChanges.reset();

    const bool topology = saved.topology != nullptr;
    const bool layers = saved.layers != nullptr;
    const bool settings = saved.settings != nullptr;
    const bool statics = saved.statics != nullptr;
    events::Modify_scene event;
    event.values_changed = saved.roots || topology || layers || statics || settings;
    event.settings_changed = settings;
    if (topology) {
        *init.topology = std::move(*saved.topology);
    }
    if (layers) {
        *init.layers = std::move(*saved.layers);
    }
    if (statics) {
        *init.statics = std::move(*saved.statics);
    }
    if (settings) {
        *init.settings = std::move(*saved.settings);
    }
    if (saved.descriptions) {
        *init.descriptions = std::move(*saved.descriptions);
        event.descriptions_changed = true;
    }
    if (saved.layersSelection && cache.layersSelectionChanger &&
        cache.layersSelectionChanger->setSelection(std::move(*saved.layersSelection))) {
        event.layers_selection_changed = true;
    }
    if (saved.selection) {
        auto& before = *saved.selection;
        event.selection = init.selector->setNewSelection(before.ids, before.pivotId, before.rotationId, before.orderedIds);
    }
    makeRecalcs(init, topology, layers, settings, statics, saved.roots.get(), nullptr, log, cache.rootsInterval);
    if (saved.currentFrameChanged) {
        *init.currentFrame = saved.oldCurrentFrame;
        event.frame = frameInsideAnimation(init);
    }
    event.tool_data_changed = !cache.addedData.empty() || !cache.deletedData.empty() || !cache.changedData.empty();

    const bool anything = event.values_changed || event.settings_changed || event.frame.has_value() ||
                          event.tool_data_changed || event.descriptions_changed || event.layers_selection_changed ||
                          event.selection.has_value();
    if (anything) {
        auto changes = tools::makeToolDatas(cache);
        tools::swapSides(changes);
        tools::visitTools(init, changes, tools::FinalEvent::Reason::Cancel);
        init.scene->sendSignal(event);
    }
    refreshSelection(event, *init.selector, &saved);
    onEnd();
}

UndoRedoFunc Session::makeUndoRedoFunc() const {
    return [init = init, log = log](detail::UndoRedoSharedData& record, UndoRedo direction) {
        auto& scene = *init.scene;
        auto& manager = *init.additiveLayersManager;
        scene.sessionsForbidden = true;
        struct Allow {
            Scene& scene;
            ~Allow() { scene.sessionsForbidden = false; }
        } allow{scene};
        sendStep(log, direction == UndoRedo::Undo ? "undo" : "redo");

        events::Modify_scene event;
        // Taken before anything refreshes the selection: the refresh after the topology swap
        // drops objects this direction deletes, and the record must keep them for the next swap.
        std::optional<selector_detail::SimpleSelection> selectionBefore;
        if (record.selection) selectionBefore = init.selector->simpleSelection();
        std::unique_ptr<Roots> current;
        if (record.roots) {
            const auto& interval = record.rootsInterval;
            if (interval.isValid() && record.roots->size() != interval.end - interval.start + 1) {
                throw common::ZvkException("Session undo/redo: unexpected animation size");
            }
            manager.onAnimationTaken();
            current = makeRoots(*init.animation, *init.topology, *init.interpolator, interval, log);
            event.values_changed = true;
        }
        // Every part is exchanged, so running the swap again puts it back.
        const auto swapParts = [&] {
            if (record.topology) {
                *init.topology = std::move(*record.topology);  // exchanges the records
            }
            if (record.layers) {
                std::swap(*init.layers, *record.layers);
            }
            if (record.statics) {
                std::swap(*init.statics, *record.statics);
            }
            if (record.settings) {
                std::swap(*init.settings, *record.settings);
            }
        };
        swapParts();
        if (record.topology) {
            VK_CHECK(record.topologyEvent, "sharedData.topologyEvent");
            invert(*record.topologyEvent);
            event.topology = *record.topologyEvent;
            event.values_changed = true;
        }
        if (record.layers) {
            event.layers_changed = true;
            event.values_changed = true;
        }
        if (record.statics) {
            event.values_changed = true;
        }
        if (record.settings) {
            event.values_changed = true;
            event.settings_changed = true;
        }
        if (record.descriptions) {
            init.descriptions->swap(*record.descriptions);
            event.descriptions_changed = true;
        }
        const bool topology = record.topology != nullptr;
        const bool layers = record.layers != nullptr;
        const bool settings = record.settings != nullptr;
        const bool statics = record.statics != nullptr;
        manager.onSessionUndoRedo(record.additiveLayersData.get(), *init.update, topology);
        try {
            event.recalculated = makeRecalcs(init, topology, layers, settings, statics, record.roots.get(), nullptr,
                                             log, record.rootsInterval);
        } catch (...) {
            // Put the scene back where it was before this attempt, so that the record
            // still holds the other side and a retry runs the same direction.
            swapParts();
            if (record.topology) {
                invert(*record.topologyEvent);
            }
            if (record.descriptions) {
                init.descriptions->swap(*record.descriptions);
            }
            try {
                makeRecalcs(init, topology, layers, settings, statics, current.get(), nullptr, log,
                            record.rootsInterval);
            } catch (const std::exception& e) {
                VK_LOG(Error) << "Session undo/redo: the scene could not be recalculated after a failure: " << e.what();
            }
            throw;
        }
        if (record.roots) {
            record.roots = std::move(current);
        }
        if (record.currentFrameChanged) {
            std::swap(record.currentFrame, *init.currentFrame);
            event.frame = frameInsideAnimation(init);
        }
        event.tool_data_changed = !record.toolDatas.empty();
        refreshSelection(event, *init.selector, nullptr);
        tools::swapSides(record.toolDatas);
        tools::visitTools(init, record.toolDatas,
                          direction == UndoRedo::Redo ? tools::FinalEvent::Reason::Redo : tools::FinalEvent::Reason::Undo);
        if (record.selection) {
            auto current = std::move(*selectionBefore);
            std::swap(current, *record.selection);
            if (auto change = init.selector->setNewSelection(std::move(current.ids), current.pivotId, current.rotationId,
                                                             std::move(current.orderedIds))) {
                mergeSelection(event, *change);
            }
        }
        if (record.layersSelection) {
            auto current = init.layersSelector->selection();
            std::swap(current, *record.layersSelection);
            if (layers::SelectionChanger(*init.layersSelector).setSelection(std::move(current))) {
                event.layers_selection_changed = true;
            }
        }
        // The selection restored above still has the top objects of the other direction.
        refreshSelection(event, *init.selector, nullptr);
        if ((record.layers || record.layersSelection) && layers::SelectionChanger(*init.layersSelector).refresh()) {
            event.layers_selection_changed = true;
        }
        scene.sendSignal(event);
        manager.onEndSession();
    };
}

}  // namespace domain::scene::session
