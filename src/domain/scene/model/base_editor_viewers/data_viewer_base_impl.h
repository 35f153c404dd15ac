#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <rttr/property.h>

#include "common/generic_id.h"
#include "domain/scene/model/base_editor_viewers/cluster_viewer.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/description.h"
#include "domain/scene/model/descriptions/if_not_found.h"
#include "domain/scene/model/descriptions/linked_id_ref.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::layers {
class LayersContainer;
}
namespace domain::scene::model::descriptions {
class Storage;
}

namespace domain::scene::model {

class Temporary;
class Topology;

// Read questions about a scene's data and settings: records, values (static, at a frame,
// on every frame), ids by owner and name, type names, clusters, linked descriptions and
// behaviour properties by name. Stateless: every operation receives the scene pieces it
// reads. Record and value lookups fail with std::runtime_error; the layer-related ones
// with common::ZvkException; those of the access functions and the descriptions storage
// pass through.
class DataViewerBaseImpl {
public:
    using DataId = common::GenericId<Data>;
    using SettingId = common::GenericId<Setting>;
    using ObjectId = common::GenericId<ModelObject>;
    using BehaviourId = common::GenericId<Behaviour>;
    using Frame = std::uint64_t;
    using LayersContainer = layers::LayersContainer;
    using DescriptionStorage = descriptions::Storage;
    using DescriptionId = descriptions::DescriptionId;
    using IfNotFound = descriptions::IfNotFound;

    // Records.
    static const Data& getData(const Topology& topology, const DataId& dataId);
    // Throws "setting({}) not found".
    static const Setting& getSetting(const Topology& topology, const SettingId& settingId);
    static bool hasData(const Topology& topology, const DataId& dataId);
    static bool hasSetting(const Topology& topology, const SettingId& settingId);
    static const std::string& getDataName(const Topology& topology, const DataId& dataId);
    static const std::string& getSettingName(const Topology& topology, const SettingId& settingId);
    // "bool", "int", "float", "Vector3f", "Vector4f", "Rotation", "Matrix3f", "Matrix4f",
    // "Quaternionf", "string" or "Vector3b".
    static std::string getDataTypeName(const Topology& topology, const DataId& dataId);
    // "bool" or "int".
    static std::string getSettingTypeName(const Topology& topology, const SettingId& settingId);

    // The first of the object's data named name; the null id when there is none.
    static const DataId& getDataId(const Topology& topology, const ObjectId& objectId, const std::string& name);
    static const SettingId& getSettingId(const Topology& topology, const ObjectId& objectId, const std::string& name);
    static std::vector<DataId> getAllDataId(const Topology& topology, const ObjectId& objectId);
    static std::vector<SettingId> getAllSettingsId(const Topology& topology, const ObjectId& objectId);

    // A Static data's value.
    static Data::Value getDataValue(const Topology& topology, const Data_value_storage& staticFrame,
                                    const DataId& dataId);
    // An Animation or Temporary data's value at frame.
    static Data::Value getDataValue(const Topology& topology, const Animation_frames& animationFrames,
                                    const Temporary& temporary, const DataId& dataId, Frame frame);
    // The value of a data of any mode at frame (a valid animation frame also for Static data).
    static Data::Value unionGetDataValue(const Topology& topology, const Data_value_storage& staticFrame,
                                         const Animation_frames& animationFrames, const Temporary& temporary,
                                         const DataId& dataId, Frame frame);
    // An Animation or Temporary data's value on every animation frame, frame 0 first.
    static std::vector<Data::Value> getDataValues(const Topology& topology, const Animation_frames& animationFrames,
                                                  const Temporary& temporary, const DataId& dataId);

    // A Static setting's value.
    static Setting::Value getSettingValue(const Topology& topology, const SettingsBuffer& settingsBuffer,
                                          const SettingId& settingId);
    // An Animation setting's value at frame; layers may not be null.
    static Setting::Value getSettingValue(const Topology& topology, const LayersContainer* layers,
                                          const SettingId& settingId, Frame frame);
    // An Animation setting's value on every animation frame; layers may not be null.
    static std::vector<Setting::Value> getSettingValues(const Topology& topology, const LayersContainer* layers,
                                                        const Animation_frames& animationFrames,
                                                        const SettingId& settingId);

    // The behaviour and its reflected property named propertyName (first exact match
    // among the properties of its most derived class).
    static std::pair<const Behaviour*, rttr::property> getProperty(const Topology& topology,
                                                                   const BehaviourId& behaviourId,
                                                                   const std::string& propertyName);

    static ClusterViewer getClusterViewer(const Topology& topology);
    // The number of frames of animation.
    static std::size_t getAnimationSize(const Animation_frames& animation);

    // Forwards to the descriptions storage.
    static std::vector<std::string> getDescriptionNames(const DescriptionStorage& storage);
    static const std::string& getDescriptionValueByLinkedId(descriptions::LinkedIdRef linkedId,
                                                            const DescriptionStorage& storage, IfNotFound ifNotFound);
    static const std::string& getDescriptionNameByLinkedId(descriptions::LinkedIdRef linkedId,
                                                           const DescriptionStorage& storage, IfNotFound ifNotFound);
    static const DescriptionId& getDescriptionIdByLinkedId(descriptions::LinkedIdRef linkedId,
                                                           const DescriptionStorage& storage, IfNotFound ifNotFound);
    static DescriptionId getStandardDescriptionIdByName(const std::string& name, const DescriptionStorage& storage,
                                                        IfNotFound ifNotFound);
    static const std::string& getDescriptionName(const DescriptionId& descriptionId, const DescriptionStorage& storage,
                                                 IfNotFound ifNotFound);
    static const std::string& getDescriptionValue(const DescriptionId& descriptionId, const DescriptionStorage& storage,
                                                  IfNotFound ifNotFound);
};

}  // namespace domain::scene::model
