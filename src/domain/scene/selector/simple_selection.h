#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "domain/scene/entity3d/entity3d_id.h"

namespace domain::selector_detail {

// A plain copy of an object selection, kept by sessions for undo and cancel.
struct SimpleSelection {
    std::unordered_set<scene::Entity3d_id> ids;
    scene::Entity3d_id pivotId;
    std::optional<scene::Entity3d_id> rotationId;
    std::optional<std::vector<scene::Entity3d_id>> orderedIds;
};

}  // namespace domain::selector_detail
