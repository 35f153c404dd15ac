#pragma once

#include <optional>

#include "domain/scene/selector/selector.h"

namespace domain {

// Write access to the object selection inside one session: turns requests into a new
// selection. Keeps no state of its own.
class SelectionChanger {
public:
    explicit SelectionChanger(Selector& selector) : selector_(selector) {}

    // Applies a request: filters, mode, single processor, pivot.
    void select(Selector::Select&& request);
    // Stores ids and pivot object unless both are unchanged; unsets the rotation object.
    void apply_selection(Selector::Ids ids, scene::Entity3d_id pivotId);
    // Sets the pivot and rotation objects; ids unchanged.
    void selectPivot(const scene::Entity3d_id& pivotId, const std::optional<scene::Entity3d_id>& rotationId);
    // Selects nothing.
    void clearSelection();
    // Drops selected objects whose processor is gone.
    void refreshSelection();

private:
    Selector& selector_;
};

}  // namespace domain
