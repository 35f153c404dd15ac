#pragma once

#include <atomic>
#include <memory>

#include "domain/scene/model/temporary.h"
#include "scenecore/support/model_scene.h"
#include "scenecore/support/probe_behaviours.h"

namespace model_access_test {

using namespace scene_test;

// The model scene with what the access functions and viewers read:
// - "position" = (f, 0, 0) and "weight" = 10 f at frame f; the Temporary computes
//   "speed" = 2 f and counts its evaluations;
// - the constant Static Quaternionf "tilt" (identity);
// - arm's Animation bool "on" and Animation int "mode", hand's Animation bool "flag": "on" is
//   true at key 10 only, "mode" is 4 on the interval after key 0 and 7 at key 10.
struct SmallScene : ModelScene {
    SmallScene();

    std::shared_ptr<std::atomic<int>> evaluations = std::make_shared<std::atomic<int>>(0);
    Temporary temporary;

    DataId tilt;
    SettingId on, mode, flag;
};

}  // namespace model_access_test
