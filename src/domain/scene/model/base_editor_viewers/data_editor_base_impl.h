#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <rttr/property.h>

#include "common/generic_id.h"
#include "domain/scene/model/base_editor_viewers/cluster_editor.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/description.h"
#include "domain/scene/model/descriptions/linked_id_ref.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/model/setting_value.h"

namespace domain::hierarchy_update {
struct Group;
}
namespace domain::scene::layers {
class LayersContainer;
}

namespace domain::scene::model {

class Topology;
namespace descriptions {
class Storage;
}

// The one place where a scene's data and settings are created and their values and
// records changed. Stateless: every operation receives the scene pieces it touches. Its
// own checks throw common::ZvkException; behaviour property lookups std::runtime_error.
// Nothing is rolled back here: the enclosing edit session restores the scene.
class DataEditorBaseImpl {
public:
    using DataId = common::GenericId<Data>;
    using SettingId = common::GenericId<Setting>;
    using ObjectId = common::GenericId<ModelObject>;
    using BehaviourId = common::GenericId<Behaviour>;
    using GroupId = common::GenericId<hierarchy_update::Group>;
    using DescriptionId = descriptions::DescriptionId;
    // Animation frame indices (0 is the first frame).
    using Frames = std::vector<std::uint64_t>;
    // (from, to) pairs of data to copy.
    using CopyPairs = std::vector<std::pair<DataId, DataId>>;

    // Adds a data to the object's rig-graph group: the record, its value slot by mode and
    // its rig-graph node. Throws for a duplicate id before changing anything.
    static Data addData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                        const ObjectId& objectId, const std::string& name, Data::Mode mode, const Data::Value& value,
                        const DataId& dataId);
    // The same for a group; the owner is the object whose update holds the group.
    static Data addData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                        const GroupId& groupId, const std::string& name, Data::Mode mode, const Data::Value& value,
                        const DataId& dataId);
    // A Static data without owner; an existing constant with the same name, type and an
    // equal value is returned instead (dataId then unused).
    static Data addConstantData(Topology& topology, Data_value_storage& staticFrame, const std::string& name,
                                const Data::Value& value, const DataId& dataId);

    // Writes a Static data's value, or an Animation data's value on every frame. Refuses
    // constants, Temporary data and a value of another type.
    static void setDataValue(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                             const DataId& dataId, const Data::Value& value);
    static void setDataValueTypeSafe(Topology& topology, Data_value_storage& staticFrame,
                                     Animation_frames& animationFrames, const DataId& dataId, const Data::Value& value);
    // Writes an Animation data's value on the listed frames; the whole list is checked
    // against the number of frames first.
    static void setDataValue(Topology& topology, Animation_frames& animationFrames, const DataId& dataId,
                             const Frames& frames, const Data::Value& value);
    static void setDataValueTypeSafe(Topology& topology, Animation_frames& animationFrames, const DataId& dataId,
                                     const Frames& frames, const Data::Value& value);
    // Writes values[i] on frames[i] of an Animation data.
    static void setDataValues(Topology& topology, Animation_frames& animationFrames, const DataId& dataId,
                              const Frames& frames, const std::vector<Data::Value>& values);
    // Copies values pair by pair (same mode and type); earlier pairs stay copied when one fails.
    static void copyData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                         const CopyPairs& pairs);

    // Runs function on the data record (re-indexed, reported modified). A function that
    // changes the id, owner, mode or type is refused: the record stays as it was and
    // common::ZvkException is thrown, since its value slot could not follow.
    static void editData(Topology& topology, const DataId& dataId, const std::function<void(Data&)>& function);
    static void setDataLerpMode(Topology& topology, const DataId& dataId, Data::Lerp_mode lerpMode);
    // period: the length of one cycle of the value.
    static void setDataPeriod(Topology& topology, const DataId& dataId, float period);
    static void setApplyEulerFilter(Topology& topology, const DataId& dataId, bool flag);
    static void setExplicitLinear(Topology& topology, const DataId& dataId, bool flag);
    static void setDataName(Topology& topology, const DataId& dataId, const std::string& name);

    // The behaviour instance and its reflected property of that exact name.
    static std::pair<const Behaviour*, rttr::property> getProperty(const Topology& topology,
                                                                   const BehaviourId& behaviourId,
                                                                   const std::string& propertyName);
    // The data (Id = DataId) or setting (Id = SettingId) id a behaviour property holds.
    template <class Id>
    static Id getIdTo(const Topology& topology, const BehaviourId& behaviourId, const std::string& propertyName);
    // Writes the value of the data a behaviour property names.
    static void setBehaviourData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                                 const BehaviourId& behaviourId, const std::string& propertyName,
                                 const Data::Value& value);
    static void setBehaviourData(Topology& topology, Animation_frames& animationFrames, const BehaviourId& behaviourId,
                                 const std::string& propertyName, const Frames& frames, const Data::Value& value);

    // Adds a setting to the object's rig-graph group (Static: a byte of the buffer;
    // Animation: a byte in every key and interval of the owner's layer).
    static Setting addSetting(Topology& topology, SettingsBuffer& settingsBuffer, layers::LayersContainer* layers,
                              const ObjectId& objectId, const std::string& name, const Setting::Value& value,
                              Setting::Mode mode, const SettingId& settingId);
    static Setting addSetting(Topology& topology, SettingsBuffer& settingsBuffer, layers::LayersContainer* layers,
                              const ObjectId& objectId, const GroupId& groupId, const std::string& name,
                              const Setting::Value& value, Setting::Mode mode, const SettingId& settingId);
    static Setting addSetting(Topology& topology, SettingsBuffer& settingsBuffer, layers::LayersContainer* layers,
                              const GroupId& groupId, const std::string& name, const Setting::Value& value,
                              Setting::Mode mode, const SettingId& settingId);
    // A Static setting and its byte; no rig-graph node.
    static Setting addStaticSettingData(Topology& topology, SettingsBuffer& settingsBuffer, const ObjectId& objectId,
                                        const std::string& name, const Setting::Value& value,
                                        const SettingId& settingId);
    // An Animation setting and its bytes in the owner's layer; no rig-graph node.
    static Setting addAnimationSettingData(Topology& topology, layers::LayersContainer* layers,
                                           const ObjectId& objectId, const std::string& name,
                                           const Setting::Value& value, const SettingId& settingId);
    // A Static setting without owner; an existing equal constant is returned instead.
    static Setting addConstantSetting(Topology& topology, SettingsBuffer& settingsBuffer, const std::string& name,
                                      const Setting::Value& value, const SettingId& settingId);

    // Writes a Static setting's value; refuses other modes and a value of another type.
    static void setSettingValue(Topology& topology, SettingsBuffer& settingsBuffer, const SettingId& settingId,
                                const Setting::Value& value);
    static void setSettingValueTypeSafe(Topology& topology, SettingsBuffer& settingsBuffer, const SettingId& settingId,
                                        const Setting::Value& value);
    // Writes an Animation setting's value at frame in its owner's layer.
    static void setSettingValue(Topology& topology, layers::LayersContainer* layers, const SettingId& settingId,
                                std::uint64_t frame, const Setting::Value& value);
    // Writes values[i] at frames[i] of an Animation setting.
    static void setSettingValues(Topology& topology, layers::LayersContainer* layers, const SettingId& settingId,
                                 const Frames& frames, const std::vector<Setting::Value>& values);
    // Runs function on the setting record; refuses, as editData does, a change of id,
    // owner, mode or type.
    static void editSetting(Topology& topology, const SettingId& settingId,
                            const std::function<void(Setting&)>& function);
    static void setSettingName(Topology& topology, const SettingId& settingId, const std::string& name);
    // Writes the value of the Static setting a behaviour property names.
    static void setBehaviourSetting(Topology& topology, SettingsBuffer& settingsBuffer, const BehaviourId& behaviourId,
                                    const std::string& propertyName, const Setting::Value& value);

    // Description operations, forwarded to the storage.
    static void addLinkByStandardDescriptionName(const std::string& name, descriptions::LinkedIdRef linkedId,
                                                 descriptions::Storage& storage);
    static DescriptionId addCustomDescription(const std::string& name, const std::string& value,
                                              descriptions::Storage& storage);
    static void removeDescriptionLink(descriptions::LinkedIdRef linkedId, descriptions::Storage& storage);
    static void removeCustomDescription(const DescriptionId& descriptionId, descriptions::Storage& storage);
    static void changeCustomDescriptionValue(const DescriptionId& descriptionId, const std::string& value,
                                             descriptions::Storage& storage);
    static void addDescriptionLink(const DescriptionId& descriptionId, descriptions::LinkedIdRef linkedId,
                                   descriptions::Storage& storage);

    // The editor of the topology's data clusters.
    static ClusterEditor getClusterEditor(Topology& topology);

    using ObjectIds = std::unordered_set<ObjectId>;

    // Takes the data out of its cluster, then removes its value slot, its record and its
    // rig-graph node; with clearBehaviourFields, behaviour fields naming it become null.
    static void deleteData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                           const DataId& dataId, bool clearBehaviourFields);
    // Removes the setting's byte (static buffer, or every table of its owner's layer), its
    // record and its rig-graph node; with clearBehaviourFields, fields naming it become null.
    static void deleteSetting(Topology& topology, SettingsBuffer& settingsBuffer, layers::LayersContainer* layers,
                              const SettingId& settingId, bool clearBehaviourFields);
    // Removes only the value slot of a data held by topology; the caller erases the record
    // right after, before any other rank is used.
    static void deleteDataFromStorage(const Topology& topology, Data_value_storage& staticFrame,
                                      Animation_frames& animationFrames, const Data& data);
    // Removes only the byte of a setting held by topology, with the same obligation.
    static void deleteSettingFromStorage(const Topology& topology, SettingsBuffer& settingsBuffer,
                                         layers::LayersContainer* layers, const Setting& setting);
    // Removes every data of the objects: one stable pass per typed array and frame, then
    // the records. Neither the rig graph nor the behaviours are touched.
    static void deleteDataForObjects(Topology& topology, Data_value_storage& staticFrame,
                                     Animation_frames& animationFrames, const ObjectIds& objectIds);
    // Removes every setting of the objects: their entries leave the tables of their layers
    // and their bytes the static buffer in one pass each, then the records go. Refuses a
    // missing layers container before any change.
    static void deleteSettingsForObjects(Topology& topology, SettingsBuffer& settingsBuffer,
                                         layers::LayersContainer* layers, const ObjectIds& objectIds);
};

}  // namespace domain::scene::model
