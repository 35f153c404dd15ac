#pragma once

namespace domain {

// What a change of the object selection changed.
struct SelectionChange {
    // The selected ids changed.
    bool idsChanged = false;
    // The pivot (or its rotation source) changed.
    bool pivotChanged = false;
};

}  // namespace domain
