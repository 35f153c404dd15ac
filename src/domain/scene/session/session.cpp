#include "domain/scene/session/session.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/recalculation.h"
#include "domain/scene/session/roots.h"
#include "domain/scene/session/session_internal.h"
#include "logger/scoped_logger.h"

namespace domain::scene::session {

namespace {

void trace(std::string_view what) {
    VK_LOG(Trace) << "::session." << what;
}

}  // namespace

void sendStep(const StepLog& log, std::string_view name) {
    if (log) {
        log(name);
    }
}

bool frameInsideAnimation(const detail::Init& init) {
    return *init.currentFrame < init.animation->size();
}

void mergeSelection(events::Modify_scene& event, const SelectionChange& change) {
    if (event.selection) {
        event.selection->idsChanged |= change.idsChanged;
        event.selection->pivotChanged |= change.pivotChanged;
    } else {
        event.selection = change;
    }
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
    const FramesInterval requested =
        valid ? FramesInterval{interval.start, std::min(interval.end, last)} : FramesInterval{0, last};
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
    cache.rootsInterval =
        valid ? FramesInterval{std::min(interval.start, b), std::max(interval.end, e)} : FramesInterval{};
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
    // Before the topology is restored: the additive layers put back what their listeners
    // changed and stop listening.
    init.additiveLayersManager->onCancelSession();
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
        event.selection =
            init.selector->setNewSelection(before.ids, before.pivotId, before.rotationId, before.orderedIds);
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

}  // namespace domain::scene::session
