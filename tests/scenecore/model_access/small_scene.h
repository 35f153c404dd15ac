#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"

namespace model_access_test {

using namespace domain::scene::model;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;
using BehaviourId = common::GenericId<Behaviour>;

// A small scene with every piece the editors and viewers take:
// - objects "arm" and "hand" (hand's Basic parent is arm) and "bare" (no behaviour);
// - data of arm: Static float "mass" = 2.5, Animation Vector3f "position" = (f, 0, 0) at
//   frame f, Animation float "weight" = 10 f, Temporary float "speed" = 2 f; the constant
//   Static Quaternionf "tilt" (no owner);
// - settings of arm: Static bool "locked" = true, Animation bool "on", Animation int
//   "mode"; of hand: Animation bool "flag"; the constant Static int "level" = -3;
// - one layer holding arm and hand, keys at 0 and 10: "on" is true at key 10 only, "mode"
//   is 4 on the interval after key 0 and 7 at key 10;
// - three animation frames; the Temporary computes "speed" and counts its evaluations.
struct SmallScene {
    SmallScene();

    Topology topology;
    Data_value_storage statics;
    Animation_frames frames;
    SettingsBuffer settingsBuffer;
    domain::scene::layers::LayersContainer layers;
    Guid layerId;
    std::shared_ptr<std::atomic<int>> evaluations = std::make_shared<std::atomic<int>>(0);
    Temporary temporary;

    ObjectId arm, hand, bare;
    BehaviourId armBasic, handBasic;
    DataId mass, position, weight, speed, tilt;
    SettingId locked, on, mode, flag, level;

    DataId addData(ObjectId owner, std::string name, Data::Mode mode, std::uint64_t type);
    SettingId addSetting(ObjectId owner, std::string name, Setting::Mode mode, std::uint64_t type);
    BehaviourId addBasic(ObjectId owner, ObjectId parent);
    // Inserts behaviour on owner with a fresh id.
    BehaviourId addBehaviour(ObjectId owner, std::unique_ptr<Behaviour> behaviour);
    ObjectId addObject(std::string name);
    domain::scene::layers::Layer& layer();
};

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

}  // namespace model_access_test
