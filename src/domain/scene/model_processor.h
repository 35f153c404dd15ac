#pragma once

#include "domain/scene/entity3d/processor.h"

namespace domain::scene {

class Scene;

// The processor of the scene's own model objects. Its methods read the scene at call time
// and must not outlive it.
entity3d::Processor createModelProcessor(Scene& scene);

}  // namespace domain::scene
