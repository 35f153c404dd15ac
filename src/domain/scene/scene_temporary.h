#pragma once

#include <functional>

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/temporary.h"

namespace domain::scene {

class Scene;

// A store of the scene's Temporary values (16 frames per thread), each frame computed from
// the scene's model, layers, settings and animation at the time it is asked for. The store
// must not outlive the scene.
model::Temporary attachTemporaryToScene(const Scene& scene);
// The same over the frames of another animation (a playback or export copy); frame f is
// evaluated at frameMap(f). The store must not outlive the scene and the animation.
model::Temporary attachTemporaryToScene(const Scene& scene, const model::Animation_frames& animation,
                                        std::function<unsigned long(unsigned long)> frameMap);

}  // namespace domain::scene
