#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/processor.h"
#include "domain/scene/selection_change.h"
#include "domain/scene/selector/pivot.h"
#include "domain/scene/selector/simple_selection.h"

namespace domain::scene {
class Scene;
}

namespace domain {

// The object selection of one scene: the selected ids, grouped by owning processor (main
// processor first), in their order of selection, and the pivot. Changed only inside
// sessions, through a SelectionChanger.
class Selector {
public:
    using Ids = std::unordered_set<scene::Entity3d_id>;

    // Drops the objects of a request (bits).
    enum Filter : std::uint32_t {
        Free = 0,
        // Objects their processor reports as not selectable.
        Selectable = 1,
        // New objects whose selection type is set and not among the requested types.
        ObjectType = 2,
        // Objects on locked layers.
        Layer = 4,
        // Objects of worse-priority processors and those their policy keeps out of a group.
        CustomSelectionPolicy = 8,
        // Objects of all processors but the best one among the result.
        SingleProcessor = 16,
        Standart = 7,
        Full = 255,
    };
    // How a request combines with the current selection.
    enum Mode : std::uint32_t {
        SingleSelection = 0,
        MultiSelection = 1,
        NewSelection = 2,
        AdditionSelection = 3,
        SubtractionSelection = 4,
    };

    // A selection request.
    struct Select {
        Ids object_ids;
        scene::Entity3d_id pivot_id;
        Filter filter = Free;
        Mode mode = NewSelection;
        std::unordered_set<std::string> types_filter;
        bool derive_pivot = false;
    };

    // One group of selected objects and its processor (null for the empty part).
    struct SelectionPart {
        const Ids* ids = nullptr;
        const scene::entity3d::Processor* processor = nullptr;
        // The processor; common::ZvkException when null.
        const scene::entity3d::Processor& getProcessor() const;
    };

    // The change and the selection before it.
    struct EventAndOldSelection {
        SelectionChange event;
        selector_detail::SimpleSelection oldSelection;
    };

    explicit Selector(scene::Scene& scene);
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    // Runs the request in an undoable "Selection" session.
    void select(Select&& request);
    void select(Ids ids, const scene::Entity3d_id& pivotId, Filter filter, Mode mode,
                const std::unordered_set<std::string>& typesFilter, bool derivePivot);
    // Selects nothing in a session.
    void clearSelection();

    // Replaces ids, order, pivot and rotation object; empty when nothing changed.
    std::optional<SelectionChange> setNewSelection(Ids ids, scene::Entity3d_id pivotId,
                                                   const std::optional<scene::Entity3d_id>& rotationId,
                                                   std::optional<std::vector<scene::Entity3d_id>> order);
    // Drops selected objects, pivot and rotation object whose processor is gone; empty when
    // nothing was dropped. With withOld the result keeps the whole selection before.
    std::optional<EventAndOldSelection> deleteUnexistSelection(bool withOld);
    // Regroups the ids by processor, main processor first.
    void recalcIdsByProcessors();
    // Brings the order in step with the ids: drops the gone, appends the new.
    void recalcIdsByOrder(const Ids& previous);
    // Drops from the order every id no longer selected.
    void deleteUnexistOrderedIds();

    // The only part; common::ZvkException when objects of several processors are selected.
    SelectionPart getSingleProcessorSelection() const;
    // The processor that owns the whole group.
    const scene::entity3d::Processor& getProcessorByIds(const Ids& ids) const;
    // The processor of every part, in part order.
    std::vector<const scene::entity3d::Processor*> getAllProcessors() const;
    std::vector<SelectionPart> getAllParts() const;
    // The part of processor; common::ZvkException "processor not found" when none.
    const Ids& getIdsByProc(const scene::entity3d::Processor& processor) const;
    const Ids* findIdsByProc(const scene::entity3d::Processor& processor) const;

    const Ids& getIds() const { return ids_; }
    const std::vector<scene::Entity3d_id>& getOrderedIds() const { return orderedIds_; }
    const Pivot& getPivot() const { return pivot_; }
    Pivot& getPivot() { return pivot_; }
    scene::Scene& getScene() const { return scene_; }
    // A copy of the selection.
    selector_detail::SimpleSelection simpleSelection() const;

    // Removes selected ids without processor and, when any was, regroups, reorders and
    // recomputes the top objects; true when any was removed.
    bool deleteUnexistIds();

private:
    scene::Scene& scene_;
    Ids ids_;
    std::vector<Ids> parts_;
    Pivot pivot_;
    std::vector<scene::Entity3d_id> orderedIds_;
};

}  // namespace domain
