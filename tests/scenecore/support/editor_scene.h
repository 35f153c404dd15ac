#pragma once

#include <cstdint>
#include <string>

#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/member_types.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/topology.h"
#include "scenecore/model_access/probe_behaviours.h"

namespace scene_test {

using namespace domain::scene::model;
namespace b = domain::scene::model::behaviour;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;
using BehaviourId = common::GenericId<Behaviour>;
using GroupId = common::GenericId<domain::hierarchy_update::Group>;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

// The behaviour of the tests with one property of each kind the editors write.
using Gauge = model_access_test::Probe;

// A small scene with every piece the editors and viewers take, built through the editors:
// - objects "arm", "hand" and "bare", each with a rig-graph group; arm and hand have a
//   Basic behaviour (hand's parent is arm), arm's Basic mirrors the type name into the
//   Static text data "type";
// - data of arm: Static float "mass" = 2.5, Animation Vector3f "position" = (1, 2, 3),
//   Animation float "weight" = 10, Temporary float "speed"; the constant float "unit" = 1;
// - settings of arm: Static bool "locked" = true, Animation int "mode" = 4; the constant
//   Static int "level" = -3;
// - one layer holding arm and hand with keys at 0 and 10; three animation frames;
// - a Probe on arm ("gauge") with no references set.
struct EditorScene {
    EditorScene();

    Topology topology;
    Data_value_storage statics;
    Animation_frames frames;
    SettingsBuffer settingsBuffer;
    domain::scene::layers::LayersContainer layers;
    descriptions::Storage descriptions;
    Guid layerId;

    ObjectId arm, hand, bare;
    BehaviourId armBasic, handBasic, gauge;
    DataId type, mass, position, weight, speed, unit;
    SettingId locked, mode, level;

    DataEditor dataEditor() {
        return DataEditor(topology, statics, frames, settingsBuffer, &descriptions, &layers);
    }
    BehaviourEditor behaviourEditor() {
        return BehaviourEditor(topology, statics, frames, settingsBuffer, &descriptions);
    }
    // A new object with a rig-graph group of its own (in no layer).
    ObjectId addObject(const std::string& name);
    // The rig-graph group of an object.
    GroupId groupOf(const ObjectId& objectId) const;
    const ModelObject& object(const ObjectId& objectId) const;
    const Behaviour& behaviour(const BehaviourId& behaviourId) const;
    const Gauge& gaugeRef() const { return static_cast<const Gauge&>(behaviour(gauge)); }
};

}  // namespace scene_test
