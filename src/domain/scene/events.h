#pragma once

#include <optional>
#include <unordered_map>

#include "common/generic_id.h"
#include "domain/scene/model/detail/notifier_status.h"
#include "domain/scene/modify_topology.h"
#include "domain/scene/selection_change.h"

namespace domain::scene {
// Kind of the ids of the objects a tool processor shows.
struct Tool_inner_object;
}  // namespace domain::scene

// The events of a scene, one signal per type. Plain structures, handed to listeners by
// constant reference; kept free of the scene so that the layers can send them too.
namespace domain::scene::events {

// Objects that appeared in or left the scene with a processor; empty: refresh every tool object.
struct Change_tool_data {
    std::unordered_map<common::GenericId<Tool_inner_object>, model::detail::notifier_status> changes;
};

// The change set of one session or one other scene change.
struct Modify_scene {
    // The statuses of what the session inserted, modified and erased in the topology.
    std::optional<Modify_topology> topology;
    // Values may have changed.
    bool values_changed = false;
    // The settings blob was taken.
    bool settings_changed = false;
    // The layers were taken.
    bool layers_changed = false;
    // The animation was interpolated again.
    bool recalculated = false;
    // The object selection changed.
    std::optional<SelectionChange> selection;
    // The layer/cell selection changed.
    bool layers_selection_changed = false;
    // The current frame changed; true when it lies inside the animation.
    std::optional<bool> frame;
    // Session tool data were added, changed or deleted.
    bool tool_data_changed = false;
    // The value descriptions were taken.
    bool descriptions_changed = false;
    // The session is still open (an interactive edit goes on).
    bool intermediate = false;
};

// Listeners that show value descriptions rebuild their lists when selected is true.
struct Description_selected {
    bool selected = false;
};

// The base layer's interpolation was reloaded with new bounds.
struct Change_bounds {};

// The recalculation is about to interpolate.
struct BeforeInterpolation {
    bool topologyChanged = false;
    bool layersChanged = false;
};

// The additive layers changed.
struct AdditiveLayersManagerChanged {};

}  // namespace domain::scene::events
