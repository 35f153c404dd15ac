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

Session::Session(detail::Init init) : init_(std::move(init)), changer_(cache_) {}

Session::~Session() = default;

void Session::step(std::string_view name) const {
    sendStep(log_, name);
}

void Session::setLogging(StepLog stepLog, bool trace) {
    log_ = std::move(stepLog);
    tracing_ = trace;
    if (tracing_) {
        session::trace("start");
    }
}

model::Topology& Session::takeTopology() {
    if (!saved_.topology) {
        step("saveTopology");
        saved_.topology = std::make_unique<model::Topology>(*init_.topology);
        cache_.topologyChanges = std::make_unique<detail::TopologyChanges>(*init_.topology);
        saveRootsIfNeed(true);
        init_.additiveLayersManager->onTopologyTaken();
    }
    return *init_.topology;
}

layers::Layers& Session::takeLayers(bool withRoots) {
    if (!saved_.layers) {
        step("saveLayers");
        saved_.layers = std::make_unique<layers::Layers>(*init_.layers);
        saveRootsIfNeed(withRoots);
    }
    return *init_.layers;
}

Statics& Session::takeStatics() {
    if (!saved_.statics) {
        step("saveStatics");
        saved_.statics = std::make_unique<Statics>(*init_.statics);
        saveRootsIfNeed(false);
    }
    return *init_.statics;
}

Settings& Session::takeSettings() {
    if (!saved_.settings) {
        step("saveSettings");
        saved_.settings = std::make_unique<Settings>(*init_.settings);
        saveRootsIfNeed(true);
    }
    return *init_.settings;
}

model::Animation_frames& Session::takeAnimation(bool withRoots) {
    step("setAnimationWasTaken");
    cache_.animationTaken = true;
    saveRootsIfNeed(withRoots);
    return *init_.animation;
}

interpolation::Update& Session::takeUpdate() {
    if (!cache_.updateTaken) {
        step("setUpdateWasTaken");
        cache_.updateTaken = true;
    }
    return *init_.update;
}

model::descriptions::Storage& Session::takeDescriptionStorage() {
    if (!saved_.descriptions) {
        step("saveDescriptionStorage");
        saved_.descriptions = std::make_unique<model::descriptions::Storage>();
        saved_.descriptions->copyFrom(*init_.descriptions);
    }
    return *init_.descriptions;
}

assets::AssetsManager& Session::takeAssetsManager() {
    if (!saved_.assets) {
        step("saveAssets");
        saved_.assets = std::make_unique<assets::AssetsManager>(*init_.assets);
        // Frames are evaluated again after a change of assets, as after one of statics.
        saveRootsIfNeed(false);
    }
    return *init_.assets;
}

domain::SelectionChanger& Session::takeSelector() {
    if (!saved_.selection) {
        step("saveSelection");
        saved_.selection = std::make_unique<selector_detail::SimpleSelection>(init_.selector->simpleSelection());
    }
    if (!cache_.selectionChanger) {
        cache_.selectionChanger = std::make_unique<domain::SelectionChanger>(*init_.selector);
    }
    return *cache_.selectionChanger;
}

void Session::refreshSelection(events::Modify_scene& event, domain::Selector& selector, detail::Saved* saved) {
    const bool keepOld = saved && !saved->selection;
    if (auto change = selector.deleteUnexistSelection(keepOld)) {
        if (keepOld) {
            saved->selection = std::make_unique<selector_detail::SimpleSelection>(std::move(change->oldSelection));
        }
        mergeSelection(event, change->event);
    }
    // The top objects hang on the behaviours that give parents, so a change of behaviours
    // moves them as a change of selection does.
    if (event.selection || (event.topology && !event.topology->behaviours.empty())) {
        selector.getPivot().recalc_top_object_ids();
    }
}

void Session::selectLayersBySelectedObjects() {
    using entity3d::interfaces::Naming;
    std::vector<Guid> layerIds;
    std::unordered_set<Guid> seen;
    for (const auto& part : init_.selector->getAllParts()) {
        const auto* naming = part.processor->findInterface<Naming>();
        if (!naming || !naming->isDef<Naming::layerIds>()) continue;
        for (const auto& id : naming->get<Naming::layerIds>()(*part.ids)) {
            if (seen.insert(id).second) layerIds.push_back(id);
        }
    }
    if (layerIds.empty()) return;
    auto& changer = takeLayersSelector();
    const auto interval = init_.layersSelector->selection().framesInterval();
    layers::index::IndicesContainer selection(layerIds, layers::index::FramesIndices(interval));
    if (selection != init_.layersSelector->selection()) {
        changer.setFullSelectionByParts(std::move(selection));
    }
}

layers::SelectionChanger& Session::takeLayersSelector() {
    if (!saved_.layersSelection) {
        step("saveLayersSelection");
        saved_.layersSelection = std::make_unique<layers::index::IndicesContainer>(init_.layersSelector->selection());
        cache_.layersSelectionChanger = std::make_unique<layers::SelectionChanger>(*init_.layersSelector);
    }
    return *cache_.layersSelectionChanger;
}

bool Session::layersSelectionWasChanged() const {
    return saved_.layersSelection && *saved_.layersSelection != init_.layersSelector->selection();
}

void Session::setCurrentFrame(std::uint64_t frame) {
    if (frame == *init_.currentFrame) {
        return;
    }
    if (!saved_.currentFrameChanged) {
        saved_.oldCurrentFrame = *init_.currentFrame;
        saved_.currentFrameChanged = true;
    }
    *init_.currentFrame = frame;
}

void Session::saveRootsIfNeed(bool resetInterval) {
    if (resetInterval) {
        setRootsFramesInterval({});
    }
    if (saved_.roots) {
        return;
    }
    step("saveRoots");
    cache_.rootsIntervalFixed = true;
    saved_.roots = makeRoots(*init_.animation, *init_.topology, *init_.interpolator, cache_.rootsInterval, log_);
    init_.additiveLayersManager->onAnimationTaken();
}

void Session::setRootsFramesInterval(const layers::index::FramesInterval& interval) {
    using layers::index::FramesInterval;
    const auto& rootLists = init_.interpolator->getRootLists();
    if (rootLists.empty()) {
        return;
    }
    const std::uint64_t last = rootLists.size() - 1;
    const bool valid = interval.isValid();
    if (!cache_.rootsIntervalFixed) {
        cache_.rootsIntervalFixed = true;
        if (valid && (interval.start != 0 || interval.end < last)) {
            cache_.rootsInterval = {interval.start, std::min(interval.end, last)};
        }
        return;
    }
    const auto [b, e] = cache_.rootsInterval;
    if (e == FramesInterval::unset || b == FramesInterval::unset || e < b) {
        return;
    }
    const FramesInterval requested =
        valid ? FramesInterval{interval.start, std::min(interval.end, last)} : FramesInterval{0, last};
    if (requested == cache_.rootsInterval) {
        return;
    }
    if (saved_.roots) {
        // The whole animation, the frames already covered keeping their first values.
        const FramesInterval covered{b, e};
        auto merged = makeRoots(*init_.animation, *init_.topology, *init_.interpolator, {}, log_, &covered);
        for (std::uint64_t i = 0; i < saved_.roots->size() && b + i < merged->size(); ++i) {
            (*merged)[b + i] = std::move((*saved_.roots)[i]);
        }
        saved_.roots = std::move(merged);
        cache_.rootsInterval = {};
        return;
    }
    cache_.rootsInterval =
        valid ? FramesInterval{std::min(interval.start, b), std::max(interval.end, e)} : FramesInterval{};
}

bool Session::dataWasChanged() const {
    return saved_.layers || saved_.topology || saved_.statics || saved_.settings || saved_.assets ||
           cache_.animationTaken || cache_.updateTaken;
}

void Session::onEnd() {
    init_.additiveLayersManager->onEndSession();
}

void Session::endWithoutFinish() {
    events::Modify_scene event;
    event.intermediate = true;
    event.values_changed = dataWasChanged();
    event.layers_selection_changed = layersSelectionWasChanged();
    init_.scene->sendSignal(event);
}

void Session::finish() {
    step("finish");
    if (tracing_) {
        trace("finish");
    }
    if (cache_.animationTaken) {
        if (const auto [index, broken] = checkAndRestoreAnimationIfNeed(*init_.animation, *init_.topology); broken) {
            throw common::ZvkException(fmt::format("Session::finish: broken frame: {}", index));
        }
    }
    const bool topology = saved_.topology != nullptr;
    const bool layers = saved_.layers != nullptr;
    const bool settings = saved_.settings != nullptr;
    // Rig nodes read assets while evaluating: a change of assets re-evaluates every frame,
    // as a change of statics does.
    const bool statics = saved_.statics != nullptr || saved_.assets != nullptr;
    const bool recalculated =
        makeRecalcs(init_, topology, layers, settings, statics, nullptr, &cache_, log_, cache_.rootsInterval);

    events::Modify_scene event;
    if (topology) {
        event.topology = std::move(cache_.topologyChanges->changes);
        cache_.topologyChanges.reset();
    }
    event.values_changed = dataWasChanged();
    event.settings_changed = settings;
    event.layers_changed = layers;
    event.recalculated = recalculated;
    if (saved_.selection) {
        const auto& before = *saved_.selection;
        SelectionChange change;
        change.idsChanged = before.ids != init_.selector->getIds();
        change.pivotChanged = before.pivotId != init_.selector->getPivot().getPivotId() ||
                              before.rotationId != init_.selector->getPivot().getRotationId();
        if (change.idsChanged || change.pivotChanged) event.selection = change;
    }
    refreshSelection(event, *init_.selector, &saved_);
    if (event.selection && !saved_.layersSelection) {
        selectLayersBySelectedObjects();
    }
    event.layers_selection_changed = layersSelectionWasChanged();
    if (event.layers_changed || event.layers_selection_changed) {
        if (layers::SelectionChanger(*init_.layersSelector).refresh()) {
            event.layers_selection_changed = true;
        }
    }
    if (saved_.currentFrameChanged) {
        event.frame = frameInsideAnimation(init_);
    }

    // Data the tools registered before editing go back to their tools, which may record
    // changes against them.
    for (auto& data : cache_.initialData) {
        const std::string name = data ? data->name : std::string();
        try {
            init_.tools->at(name)->onFinish(data, changer_);
        } catch (const std::exception& e) {
            VK_LOG(Error) << "failed at session.tool.onFinish: " << name << ":\n" << e.what();
        }
    }
    cache_.initialData.clear();
    for (const auto& [name, tool] : *init_.tools) {
        try {
            tool->onPreliminaryEvent(tools::PreliminaryEvent{event, changer_});
        } catch (const std::exception& e) {
            VK_LOG(Error) << "failed at session.tool.PreliminaryEvent: " << name << ":\n" << e.what();
        }
    }
    event.tool_data_changed = !cache_.addedData.empty() || !cache_.deletedData.empty() || !cache_.changedData.empty();
    event.descriptions_changed = saved_.descriptions != nullptr;

    const bool heavy = event.values_changed || event.layers_changed || event.recalculated || event.tool_data_changed ||
                       event.topology.has_value();
    const bool light = event.selection.has_value() || event.layers_selection_changed || event.descriptions_changed;
    const bool frameOnly = event.frame.has_value() && !heavy && !light;
    if (!heavy && !light && !frameOnly) {
        step("avoid saving");
        onEnd();
        return;
    }

    auto changes = tools::makeToolDatas(cache_);
    tools::visitTools(init_, changes, tools::FinalEvent::Reason::Finish);
    refreshSelection(event, *init_.selector, &saved_);
    init_.scene->sendSignal(event);

    auto record = std::make_shared<detail::UndoRedoSharedData>();
    if (event.topology) {
        record->topology = std::move(saved_.topology);
        record->topologyEvent = std::make_unique<events::Modify_topology>(*event.topology);
    }
    if (event.layers_changed) {
        record->layers = std::move(saved_.layers);
    }
    if (event.values_changed) {
        record->statics = std::move(saved_.statics);
        record->settings = std::move(saved_.settings);
        record->roots = std::move(saved_.roots);
        record->rootsInterval = cache_.rootsInterval;
        record->assets = std::move(saved_.assets);
    }
    if (event.frame) {
        record->currentFrame = saved_.oldCurrentFrame;
        record->currentFrameChanged = true;
    }
    if (event.layers_selection_changed) {
        record->layersSelection = std::move(saved_.layersSelection);
    }
    if (event.selection) {
        record->selection = std::move(saved_.selection);
    }
    record->toolDatas = std::move(changes);
    record->descriptions = std::move(saved_.descriptions);
    record->additiveLayersData = init_.additiveLayersManager->findSharedDataForSession();

    auto command = std::make_shared<Command>(init_.name);
    auto swap = makeUndoRedoFunc();
    command->undo = [record, swap] { swap(*record, UndoRedo::Undo); };
    command->redo = [record, swap] { swap(*record, UndoRedo::Redo); };
    command->stackable = frameOnly;
    command->modifiesScene = heavy;
    init_.scene->getCommandManager().push(std::move(command));
    onEnd();
}

void Session::cancel() {
    step("cancel");
    if (tracing_) {
        trace("cancel");
    }
    // Before the topology is restored: the additive layers put back what their listeners
    // changed and stop listening.
    init_.additiveLayersManager->onCancelSession();
    if (cache_.animationTaken) {
        checkAndRestoreAnimationIfNeed(*init_.animation, *init_.topology);
    }
    // Restoring the topology exchanges every record; that is no change of the session.
    cache_.topologyChanges.reset();

    const bool topology = saved_.topology != nullptr;
    const bool layers = saved_.layers != nullptr;
    const bool settings = saved_.settings != nullptr;
    const bool statics = saved_.statics != nullptr || saved_.assets != nullptr;
    events::Modify_scene event;
    event.values_changed = saved_.roots || topology || layers || statics || settings;
    event.settings_changed = settings;
    if (topology) {
        *init_.topology = std::move(*saved_.topology);
    }
    if (layers) {
        *init_.layers = std::move(*saved_.layers);
    }
    if (saved_.statics) {
        *init_.statics = std::move(*saved_.statics);
    }
    if (saved_.assets) {
        *init_.assets = std::move(*saved_.assets);
    }
    if (settings) {
        *init_.settings = std::move(*saved_.settings);
    }
    if (saved_.descriptions) {
        *init_.descriptions = std::move(*saved_.descriptions);
        event.descriptions_changed = true;
    }
    if (saved_.layersSelection && cache_.layersSelectionChanger &&
        cache_.layersSelectionChanger->setSelection(std::move(*saved_.layersSelection))) {
        event.layers_selection_changed = true;
    }
    if (saved_.selection) {
        auto& before = *saved_.selection;
        event.selection =
            init_.selector->setNewSelection(before.ids, before.pivotId, before.rotationId, before.orderedIds);
    }
    makeRecalcs(init_, topology, layers, settings, statics, saved_.roots.get(), nullptr, log_, cache_.rootsInterval);
    if (saved_.currentFrameChanged) {
        *init_.currentFrame = saved_.oldCurrentFrame;
        event.frame = frameInsideAnimation(init_);
    }
    event.tool_data_changed = !cache_.addedData.empty() || !cache_.deletedData.empty() || !cache_.changedData.empty();

    const bool anything = event.values_changed || event.settings_changed || event.frame.has_value() ||
                          event.tool_data_changed || event.descriptions_changed || event.layers_selection_changed ||
                          event.selection.has_value();
    if (anything) {
        auto changes = tools::makeToolDatas(cache_);
        tools::swapSides(changes);
        tools::visitTools(init_, changes, tools::FinalEvent::Reason::Cancel);
        init_.scene->sendSignal(event);
    }
    refreshSelection(event, *init_.selector, &saved_);
    onEnd();
}

}  // namespace domain::scene::session
