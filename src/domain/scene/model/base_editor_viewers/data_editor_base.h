#pragma once

#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"

namespace domain::scene::model {

// Gives Host the data editor's operations on the scene pieces Host binds. Host provides
// topologyRef(), staticFrameRef(), animationFramesRef(), settingsBufferRef(),
// descriptionStorageRef() (throwing without a storage) and layersPtr() (may be null).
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

private:
    Host& host() { return static_cast<Host&>(*this); }
    Topology& topo() { return host().topologyRef(); }
};

}  // namespace domain::scene::model
