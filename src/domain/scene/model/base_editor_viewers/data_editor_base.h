#pragma once

#include <concepts>

#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"

namespace domain::scene::model {

// The scene pieces a DataEditorBase host binds.
template <class Host>
concept DataEditorHost = requires(Host& host) {
    { host.topologyRef() } -> std::same_as<Topology&>;
    { host.staticFrameRef() } -> std::same_as<Data_value_storage&>;
    { host.animationFramesRef() } -> std::same_as<Animation_frames&>;
    { host.settingsBufferRef() } -> std::same_as<SettingsBuffer&>;
    // Throws without a storage.
    { host.descriptionStorageRef() } -> std::same_as<descriptions::Storage&>;
    // May be null.
    { host.layersPtr() } -> std::same_as<layers::LayersContainer*>;
};

// Gives Host (a DataEditorHost) the data editor's operations on the scene pieces it binds.
template <class Host>
class DataEditorBase {
    using Impl = DataEditorBaseImpl;

public:
    using DataId = Impl::DataId;
    using SettingId = Impl::SettingId;
    using ObjectId = Impl::ObjectId;
    using DescriptionId = Impl::DescriptionId;
    using Frames = Impl::Frames;

    Data addData(const ObjectId& objectId, const std::string& name, Data::Mode mode, const Data::Value& value,
                 const DataId& dataId) {
        return Impl::addData(topo(), host().staticFrameRef(), host().animationFramesRef(), objectId, name, mode, value,
                             dataId);
    }
    Data addConstantData(const std::string& name, const Data::Value& value, const DataId& dataId) {
        return Impl::addConstantData(topo(), host().staticFrameRef(), name, value, dataId);
    }
    void setDataValue(const DataId& dataId, const Data::Value& value) {
        Impl::setDataValue(topo(), host().staticFrameRef(), host().animationFramesRef(), dataId, value);
    }
    void setDataValue(const DataId& dataId, const Frames& frames, const Data::Value& value) {
        Impl::setDataValue(topo(), host().animationFramesRef(), dataId, frames, value);
    }
    // One frame.
    void setDataValue(const DataId& dataId, std::uint64_t frame, const Data::Value& value) {
        Impl::setDataValue(topo(), host().animationFramesRef(), dataId, Frames{frame}, value);
    }
    void setDataValues(const DataId& dataId, const Frames& frames, const std::vector<Data::Value>& values) {
        Impl::setDataValues(topo(), host().animationFramesRef(), dataId, frames, values);
    }
    void copyData(const Impl::CopyPairs& pairs) {
        Impl::copyData(topo(), host().staticFrameRef(), host().animationFramesRef(), pairs);
    }
    void setDataName(const DataId& dataId, const std::string& name) { Impl::setDataName(topo(), dataId, name); }
    ClusterEditor getClusterEditor() { return Impl::getClusterEditor(topo()); }

    Setting addConstantSetting(const std::string& name, const Setting::Value& value, const SettingId& settingId) {
        return Impl::addConstantSetting(topo(), host().settingsBufferRef(), name, value, settingId);
    }
    // A Static setting's value.
    void setSettingValue(const SettingId& settingId, const Setting::Value& value) {
        Impl::setSettingValue(topo(), host().settingsBufferRef(), settingId, value);
    }
    // An Animation setting's value at frame.
    void setSettingValue(const SettingId& settingId, std::uint64_t frame, const Setting::Value& value) {
        Impl::setSettingValue(topo(), host().layersPtr(), settingId, frame, value);
    }
    void setSettingValues(const SettingId& settingId, const Frames& frames, const std::vector<Setting::Value>& values) {
        Impl::setSettingValues(topo(), host().layersPtr(), settingId, frames, values);
    }
    void setSettingName(const SettingId& settingId, const std::string& name) {
        Impl::setSettingName(topo(), settingId, name);
    }

    DescriptionId addCustomDescription(const std::string& name, const std::string& value) {
        return Impl::addCustomDescription(name, value, host().descriptionStorageRef());
    }
    void removeCustomDescription(const DescriptionId& descriptionId) {
        Impl::removeCustomDescription(descriptionId, host().descriptionStorageRef());
    }
    void changeCustomDescriptionValue(const DescriptionId& descriptionId, const std::string& value) {
        Impl::changeCustomDescriptionValue(descriptionId, value, host().descriptionStorageRef());
    }

    void deleteData(const DataId& dataId, bool clearBehaviourFields) {
        Impl::deleteData(topo(), host().staticFrameRef(), host().animationFramesRef(), dataId, clearBehaviourFields);
    }
    void deleteSetting(const SettingId& settingId, bool clearBehaviourFields) {
        Impl::deleteSetting(topo(), host().settingsBufferRef(), host().layersPtr(), settingId, clearBehaviourFields);
    }
    void deleteDataForObjects(const Impl::ObjectIds& objectIds) {
        Impl::deleteDataForObjects(topo(), host().staticFrameRef(), host().animationFramesRef(), objectIds);
    }
    void deleteSettingsForObjects(const Impl::ObjectIds& objectIds) {
        Impl::deleteSettingsForObjects(topo(), host().settingsBufferRef(), host().layersPtr(), objectIds);
    }

private:
    Host& host() {
        static_assert(DataEditorHost<Host>);
        return static_cast<Host&>(*this);
    }
    Topology& topo() { return host().topologyRef(); }
};

}  // namespace domain::scene::model
