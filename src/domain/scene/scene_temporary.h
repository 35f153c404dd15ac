#pragma once

#include "domain/scene/model/temporary.h"

namespace domain::scene {

class Scene;

// A store of the scene's Temporary values (16 frames per thread), each frame computed from
// the scene's model, layers, settings and animation at the time it is asked for. The store
// must not outlive the scene.
model::Temporary attachTemporaryToScene(const Scene& scene);

}  // namespace domain::scene
