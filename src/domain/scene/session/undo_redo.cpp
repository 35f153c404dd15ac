#include <optional>
#include <utility>

#include "common/zvk_exception.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/recalculation.h"
#include "domain/scene/session/roots.h"
#include "domain/scene/session/session.h"
#include "domain/scene/session/session_internal.h"
#include "logger/scoped_logger.h"

// The undo and redo of a finished session: the record and the scene exchange what the
// session changed, and the scene is recalculated.
namespace domain::scene::session {

namespace {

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

}  // namespace

UndoRedoFunc Session::makeUndoRedoFunc() const {
    return [opened = init_, log = log_](detail::UndoRedoSharedData& record, UndoRedo direction) {
        auto& manager = *opened.additiveLayersManager;
        // At this point of history the current additive layer is the one the session edited,
        // but commands of the layer stack in between may have replaced its object by an equal
        // copy: the pointers of the opening would dangle.
        detail::Init init = opened;
        auto& layer = manager.getCurrentLayerNonConst();
        init.interpolator = &layer.interpolator;
        init.layers = &layer.layers;
        init.animation = &manager.getTargetAnimationNonConst();
        auto& scene = *init.scene;
        scene.sessionsForbidden_ = true;
        struct Allow {
            Scene& scene;
            ~Allow() { scene.sessionsForbidden_ = false; }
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
            if (record.assets) {
                std::swap(*init.assets, *record.assets);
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
        if (record.statics || record.assets) {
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
        // As in the session: a change of assets re-evaluates every frame.
        const bool statics = record.statics != nullptr || record.assets != nullptr;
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
        tools::visitTools(
            init, record.toolDatas,
            direction == UndoRedo::Redo ? tools::FinalEvent::Reason::Redo : tools::FinalEvent::Reason::Undo);
        if (record.selection) {
            auto current = std::move(*selectionBefore);
            std::swap(current, *record.selection);
            if (auto change = init.selector->setNewSelection(std::move(current.ids), current.pivotId,
                                                             current.rotationId, std::move(current.orderedIds))) {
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
