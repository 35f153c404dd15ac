#pragma once

#include "scenecore/support/model_scene.h"
#include "scenecore/support/probe_behaviours.h"

namespace scene_test {

// The behaviour of the tests with one property of each kind the editors write.
using Gauge = Probe;

// The model scene with what the editor tests write to, added through the editors:
// - arm's Static text data "type", which arm's Basic mirrors the type name into;
// - the constant float "unit" = 1; arm's Animation int setting "mode" = 4;
// - a Probe on arm ("gauge") with no references set.
struct EditorScene : ModelScene {
    EditorScene();

    BehaviourId gauge;
    DataId type, unit;
    SettingId mode;

    const Gauge& gaugeRef() const { return static_cast<const Gauge&>(behaviour(gauge)); }
};

}  // namespace scene_test
