#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/topology.h"

namespace scene_test {

using namespace domain::scene::model;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;
using BehaviourId = common::GenericId<Behaviour>;
using GroupId = common::GenericId<domain::hierarchy_update::Group>;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

// The small model every model-level test starts from, built through the editors:
// - objects "arm", "hand" and "bare", each with a rig-graph group; arm and hand have a
//   Basic behaviour (hand's parent is arm);
// - data of arm: Static float "mass" = 2.5, Animation Vector3f "position" = (1, 2, 3),
//   Animation float "weight" = 10, Temporary float "speed";
// - settings: arm's Static bool "locked" = true; the constant Static int "level" = -3;
// - one layer holding arm and hand with keys at 0 and 10; three animation frames.
// Subsystem fixtures derive from it and add what they read.
struct ModelScene {
    ModelScene();

    Topology topology;
    Data_value_storage statics;
    Animation_frames frames;
    SettingsBuffer settingsBuffer;
    domain::scene::layers::LayersContainer layers;
    descriptions::Storage descriptions;
    Guid layerId;

    ObjectId arm, hand, bare;
    BehaviourId armBasic, handBasic;
    DataId mass, position, weight, speed;
    SettingId locked, level;

    DataEditor dataEditor() { return DataEditor(topology, statics, frames, settingsBuffer, &descriptions, &layers); }
    BehaviourEditor behaviourEditor() {
        return BehaviourEditor(topology, statics, frames, settingsBuffer, &descriptions);
    }
    // An Animation setting of owner through the editors, with value in every section.
    SettingId addAnimationSetting(const ObjectId& owner, const std::string& name, const Setting::Value& value);

    // A new object with a rig-graph group of its own (in no layer).
    ObjectId addObject(const std::string& name);
    // Records inserted as they are, without the editors' checks and storage shaping, for
    // tests that craft what the editors would refuse (type is a value-type index).
    DataId addData(ObjectId owner, std::string name, Data::Mode mode, std::uint64_t type);
    SettingId addSetting(ObjectId owner, std::string name, Setting::Mode mode, std::uint64_t type);
    BehaviourId addBasic(ObjectId owner, ObjectId parent);
    // Inserts behaviour on owner with a fresh id.
    BehaviourId addBehaviour(ObjectId owner, std::unique_ptr<Behaviour> behaviour);

    // The rig-graph group of an object.
    GroupId groupOf(const ObjectId& objectId) const;
    const ModelObject& object(const ObjectId& objectId) const;
    const Behaviour& behaviour(const BehaviourId& behaviourId) const;
    domain::scene::layers::Layer& layer();
};

}  // namespace scene_test
