#pragma once

#include <unordered_set>

#include "domain/scene/entity3d/entity3d_id.h"

namespace domain::scene {

class Scene;

// Asks the processor that owns every id to delete its objects; nothing when no single
// processor owns them all or it offers no deletion. Opens no session.
void deleteEntity3dProcessor(Scene& scene, const std::unordered_set<Entity3d_id>& ids);

}  // namespace domain::scene
