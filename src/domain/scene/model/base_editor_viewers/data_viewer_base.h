#pragma once

#include <concepts>

#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"

namespace domain::scene::model {

// The scene pieces a DataViewerBase host binds.
template <class Host>
concept DataViewerHost = requires(const Host& host) {
    { host.topologyRef() } -> std::same_as<const Topology&>;
    { host.staticFrameRef() } -> std::same_as<const Data_value_storage&>;
    { host.animationFramesRef() } -> std::same_as<const Animation_frames&>;
    { host.temporaryRef() } -> std::same_as<const Temporary&>;
    { host.settingsBufferRef() } -> std::same_as<const SettingsBuffer&>;
    // May be null.
    { host.layersPtr() } -> std::same_as<const layers::LayersContainer*>;
    // Throws when there is no storage.
    { host.descriptionStorageRef() } -> std::same_as<const descriptions::Storage&>;
};

// Gives Host (a DataViewerHost) the data viewer's operations on the scene pieces it binds.
// Each operation is DataViewerBaseImpl's of the same name with the bound pieces.
template <class Host>
class DataViewerBase {
    using Impl = DataViewerBaseImpl;

public:
    using DataId = Impl::DataId;
    using SettingId = Impl::SettingId;
    using ObjectId = Impl::ObjectId;
    using Frame = Impl::Frame;

    const Data& getData(const DataId& dataId) const { return Impl::getData(topo(), dataId); }
    Data::Value getDataValue(const DataId& dataId) const {
        return Impl::getDataValue(topo(), host().staticFrameRef(), dataId);
    }
    Data::Value getDataValue(const DataId& dataId, Frame frame) const {
        return Impl::getDataValue(topo(), host().animationFramesRef(), host().temporaryRef(), dataId, frame);
    }
    std::vector<Data::Value> getDataValues(const DataId& dataId) const {
        return Impl::getDataValues(topo(), host().animationFramesRef(), host().temporaryRef(), dataId);
    }
    Data::Value unionGetDataValue(const DataId& dataId, Frame frame) const {
        return Impl::unionGetDataValue(topo(), host().staticFrameRef(), host().animationFramesRef(),
                                       host().temporaryRef(), dataId, frame);
    }
    const Setting& getSetting(const SettingId& settingId) const { return Impl::getSetting(topo(), settingId); }
    Setting::Value getSettingValue(const SettingId& settingId) const {
        return Impl::getSettingValue(topo(), host().settingsBufferRef(), settingId);
    }
    Setting::Value getSettingValue(const SettingId& settingId, Frame frame) const {
        return Impl::getSettingValue(topo(), host().layersPtr(), settingId, frame);
    }
    std::vector<Setting::Value> getSettingValues(const SettingId& settingId) const {
        return Impl::getSettingValues(topo(), host().layersPtr(), host().animationFramesRef(), settingId);
    }
    const DataId& getDataId(const ObjectId& objectId, const std::string& name) const {
        return Impl::getDataId(topo(), objectId, name);
    }
    const SettingId& getSettingId(const ObjectId& objectId, const std::string& name) const {
        return Impl::getSettingId(topo(), objectId, name);
    }
    std::vector<DataId> getAllDataId(const ObjectId& objectId) const { return Impl::getAllDataId(topo(), objectId); }
    std::vector<SettingId> getAllSettingsId(const ObjectId& objectId) const {
        return Impl::getAllSettingsId(topo(), objectId);
    }
    // The number of animation frames.
    std::size_t getAnimationSize() const { return Impl::getAnimationSize(host().animationFramesRef()); }
    ClusterViewer getClusterViewer() const { return Impl::getClusterViewer(topo()); }
    const std::string& getDataName(const DataId& dataId) const { return Impl::getDataName(topo(), dataId); }
    const std::string& getSettingName(const SettingId& settingId) const {
        return Impl::getSettingName(topo(), settingId);
    }
    std::string getDataTypeName(const DataId& dataId) const { return Impl::getDataTypeName(topo(), dataId); }
    std::string getSettingTypeName(const SettingId& settingId) const {
        return Impl::getSettingTypeName(topo(), settingId);
    }
    bool hasData(const DataId& dataId) const { return Impl::hasData(topo(), dataId); }
    bool hasSetting(const SettingId& settingId) const { return Impl::hasSetting(topo(), settingId); }

    // Description reads from the bound storage.
    std::vector<std::string> getDescriptionNames() const {
        return Impl::getDescriptionNames(host().descriptionStorageRef());
    }
    Impl::DescriptionId getStandardDescriptionIdByName(const std::string& name, Impl::IfNotFound ifNotFound) const {
        return Impl::getStandardDescriptionIdByName(name, host().descriptionStorageRef(), ifNotFound);
    }
    const std::string& getDescriptionName(const Impl::DescriptionId& descriptionId, Impl::IfNotFound ifNotFound) const {
        return Impl::getDescriptionName(descriptionId, host().descriptionStorageRef(), ifNotFound);
    }
    const std::string& getDescriptionValue(const Impl::DescriptionId& descriptionId,
                                           Impl::IfNotFound ifNotFound) const {
        return Impl::getDescriptionValue(descriptionId, host().descriptionStorageRef(), ifNotFound);
    }

private:
    const Host& host() const {
        static_assert(DataViewerHost<Host>);
        return static_cast<const Host&>(*this);
    }
    const Topology& topo() const { return host().topologyRef(); }
};

}  // namespace domain::scene::model
