#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"
#include "domain/scene/model/behaviours/value_type_names.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/model/value_equality.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

namespace {
using Impl = DataEditorBaseImpl;
namespace hu = hierarchy_update;

const char* const kTemporaryRefused = "Temporary data is computed by the temporary graph and cannot be edited directly";

std::string_view dataTypeName(std::uint64_t type) {
    const auto& types = behaviour::dataValueTypes();
    return type < types.size() ? behaviour::dataValueTypeName(types[type]) : std::string_view("unknown");
}

void appendValue(Data_value_storage& storage, const Data::Value& value) {
    std::visit([&](const auto& v) { values<std::decay_t<decltype(v)>>(storage).push_back(v); }, value);
}

// A data whose value would be written with another type is refused: a data keeps its type.
void checkDataTypeChanged(const Data& data, const Data::Value& current, const Data::Value& value) {
    if (value.index() != current.index()) {
        throw common::ZvkException(
            fmt::format("set_data_value: can not set value of type {} for data with type {} with id {} ",
                        dataTypeName(value.index()), dataTypeName(data.type), data.id));
    }
}

void checkFrames(const Impl::Frames& frames, const Animation_frames& animationFrames, const Impl::DataId& dataId,
                 const char* operation) {
    const std::uint64_t largest = *std::max_element(frames.begin(), frames.end());
    if (largest >= animationFrames.size()) {
        throw common::ZvkException(
            fmt::format("{}: cannot set value on frame {} for data with id {}, last frame in animation is {}",
                        operation, largest, dataId, static_cast<std::uint64_t>(animationFrames.size()) - 1));
    }
}
}  // namespace

Data DataEditorBaseImpl::addData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                                 const ObjectId& objectId, const std::string& name, Data::Mode mode,
                                 const Data::Value& value, const DataId& dataId) {
    const GroupId group = topology.hierarchyUpdate().objectById(objectId).rootGroupId;
    return addData(topology, staticFrame, animationFrames, group, name, mode, value, dataId);
}

Data DataEditorBaseImpl::addData(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                                 const GroupId& groupId, const std::string& name, Data::Mode mode,
                                 const Data::Value& value, const DataId& dataId) {
    const ObjectId owner = topology.hierarchyUpdate().parentObjectId(hu::NodeId(groupId));
    if (owner.isNull()) {
        throw common::ZvkException(fmt::format("addData: Couldn't find parent object for group {}", groupId));
    }
    Data data;
    data.id = dataId;
    data.objectId = owner;
    data.name = name;
    data.mode = mode;
    data.type = value.index();
    if (!topology.data().insert(data).second) {
        throw common::ZvkException(fmt::format("addData: data with id {} already exists", dataId));
    }
    if (mode == Data::Mode::Static) {
        appendValue(staticFrame, value);
    } else if (mode == Data::Mode::Animation) {
        for (auto& frame : animationFrames) appendValue(frame, value);
    }
    topology.hierarchyUpdate().setNodeToGroup(groupId, hu::NodeId(std::in_place_index<7>, dataId));
    return data;
}

Data DataEditorBaseImpl::addConstantData(Topology& topology, Data_value_storage& staticFrame, const std::string& name,
                                         const Data::Value& value, const DataId& dataId) {
    for (const Data& existing : topology.data().get<index::byId>()) {
        if (!existing.objectId.isNull() || existing.mode != Data::Mode::Static || existing.type != value.index() ||
            existing.name != name) {
            continue;
        }
        if (dataEqual(access::data_value::get(existing.id, topology, staticFrame), value)) return existing;
    }
    Data data;
    data.id = dataId;
    data.name = name;
    data.mode = Data::Mode::Static;
    data.type = value.index();
    if (!topology.data().insert(data).second) {
        throw common::ZvkException(fmt::format("add_constant_data: data with id {} already exists", dataId));
    }
    appendValue(staticFrame, value);
    return data;
}

void DataEditorBaseImpl::setDataValue(Topology& topology, Data_value_storage& staticFrame,
                                      Animation_frames& animationFrames, const DataId& dataId,
                                      const Data::Value& value) {
    setDataValueTypeSafe(topology, staticFrame, animationFrames, dataId, value);
}

void DataEditorBaseImpl::setDataValueTypeSafe(Topology& topology, Data_value_storage& staticFrame,
                                              Animation_frames& animationFrames, const DataId& dataId,
                                              const Data::Value& value) {
    const Data& data = access::data::get(dataId, topology);
    if (data.objectId.isNull()) {
        throw common::ZvkException(fmt::format("set_data_value: data with id {} is constant", dataId));
    }
    switch (data.mode) {
        case Data::Mode::Temporary:
            throw common::ZvkException(kTemporaryRefused);
        case Data::Mode::Static:
            checkDataTypeChanged(data, access::data_value::get(dataId, topology, staticFrame), value);
            access::data_value::set(dataId, topology, staticFrame, value);
            return;
        case Data::Mode::Animation:
            if (animationFrames.empty()) return;
            checkDataTypeChanged(data, access::data_value::get(dataId, topology, animationFrames.at(0)), value);
            for (auto& frame : animationFrames) access::data_value::set(dataId, topology, frame, value);
            return;
    }
}

void DataEditorBaseImpl::setDataValue(Topology& topology, Animation_frames& animationFrames, const DataId& dataId,
                                      const Frames& frames, const Data::Value& value) {
    setDataValueTypeSafe(topology, animationFrames, dataId, frames, value);
}

void DataEditorBaseImpl::setDataValueTypeSafe(Topology& topology, Animation_frames& animationFrames,
                                              const DataId& dataId, const Frames& frames, const Data::Value& value) {
    const Data& data = access::data::get(dataId, topology);
    if (data.mode != Data::Mode::Animation) throw common::ZvkException("Only supported Animation data");
    if (frames.empty()) return;
    checkFrames(frames, animationFrames, dataId, "set_data_value");
    // With one entry per frame the typed write itself refuses another type, at the first frame.
    if (frames.size() != animationFrames.size()) {
        checkDataTypeChanged(data, access::data_value::get(dataId, topology, animationFrames.at(0)), value);
    }
    for (const auto frame : frames) access::data_value::set(dataId, topology, animationFrames.at(frame), value);
}

void DataEditorBaseImpl::setDataValues(Topology& topology, Animation_frames& animationFrames, const DataId& dataId,
                                       const Frames& frames, const std::vector<Data::Value>& values) {
    const Data& data = access::data::get(dataId, topology);
    if (data.mode != Data::Mode::Animation) {
        throw common::ZvkException(fmt::format("set_data_values: data with id {} is not animation data", dataId));
    }
    if (frames.size() != values.size()) {
        throw common::ZvkException(fmt::format("set_data_values: {} frames and {} values given for data with id {}",
                                               frames.size(), values.size(), dataId));
    }
    if (frames.empty()) return;
    checkFrames(frames, animationFrames, dataId, "set_data_values");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        access::data_value::set(dataId, topology, animationFrames.at(frames[i]), values[i]);
    }
}

void DataEditorBaseImpl::copyData(Topology& topology, Data_value_storage& staticFrame,
                                  Animation_frames& animationFrames, const CopyPairs& pairs) {
    for (const auto& [fromId, toId] : pairs) {
        if (fromId.isNull() || toId.isNull()) throw common::ZvkException("Attempt to copy by null id");
        const Data* from = access::data::find(fromId, topology);
        if (from == nullptr) throw common::ZvkException(fmt::format("Data with id: {} doesn't exist", fromId));
        const Data* to = access::data::find(toId, topology);
        if (to == nullptr) throw common::ZvkException(fmt::format("Data with id: {} doesn't exist", toId));
        if (from->mode != to->mode) throw common::ZvkException("The copied data has different types of mode");
        if (from->type != to->type) throw common::ZvkException("The copied data has different types of data");
        if (from->mode == Data::Mode::Temporary) throw common::ZvkException(kTemporaryRefused);
        if (from->mode == Data::Mode::Animation) {
            for (auto& frame : animationFrames) {
                access::data_value::set(toId, topology, frame, access::data_value::get(fromId, topology, frame));
            }
        } else {
            access::data_value::set(toId, topology, staticFrame,
                                    access::data_value::get(fromId, topology, staticFrame));
        }
    }
}

void DataEditorBaseImpl::editData(Topology& topology, const DataId& dataId,
                                  const std::function<void(Data&)>& function) {
    auto& container = topology.data();
    const auto& byId = container.get<index::byId>();
    auto found = byId.find(dataId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("edit_data: data with id {} does not exist", dataId));
    }
    // The container edits a copy, so a refusal thrown here leaves the record as it was.
    container.modify(found, [&](Data& data) {
        const Data before = data;
        function(data);
        if (data.id != before.id || data.objectId != before.objectId || data.mode != before.mode ||
            data.type != before.type) {
            throw common::ZvkException(
                fmt::format("edit_data: data with id {} can not change its id, owner, mode or type: its value slot "
                            "would not follow",
                            dataId));
        }
    });
}

void DataEditorBaseImpl::setDataLerpMode(Topology& topology, const DataId& dataId, Data::Lerp_mode lerpMode) {
    editData(topology, dataId, [lerpMode](Data& data) { data.lerpMode = lerpMode; });
}

void DataEditorBaseImpl::setDataPeriod(Topology& topology, const DataId& dataId, float period) {
    editData(topology, dataId, [period](Data& data) { data.period = period; });
}

void DataEditorBaseImpl::setApplyEulerFilter(Topology& topology, const DataId& dataId, bool flag) {
    editData(topology, dataId, [flag](Data& data) { data.applyEulerFilter = flag; });
}

void DataEditorBaseImpl::setExplicitLinear(Topology& topology, const DataId& dataId, bool flag) {
    editData(topology, dataId, [flag](Data& data) { data.explicitLinear = flag; });
}

void DataEditorBaseImpl::setDataName(Topology& topology, const DataId& dataId, const std::string& name) {
    editData(topology, dataId, [&name](Data& data) { data.name = name; });
}

std::pair<const Behaviour*, rttr::property> DataEditorBaseImpl::getProperty(const Topology& topology,
                                                                            const BehaviourId& behaviourId,
                                                                            const std::string& propertyName) {
    // The data viewer's lookup, so both answer alike.
    return DataViewerBaseImpl::getProperty(topology, behaviourId, propertyName);
}

template <class Id>
Id DataEditorBaseImpl::getIdTo(const Topology& topology, const BehaviourId& behaviourId,
                               const std::string& propertyName) {
    const auto [behaviour, property] = getProperty(topology, behaviourId, propertyName);
    rttr::variant value = property.get_value(rttr::instance(const_cast<Behaviour&>(*behaviour)));
    if (value.get_type() == rttr::type::get<Id>()) return value.get_value<Id>();
    bool ok = false;
    Id id = value.convert<Id>(&ok);
    if (!ok) {
        throw std::runtime_error(
            fmt::format("get_behaviour_property: wrong data type for property \"{}\" for behaviour with id {}",
                        propertyName, behaviourId));
    }
    return id;
}

template DataEditorBaseImpl::DataId DataEditorBaseImpl::getIdTo<DataEditorBaseImpl::DataId>(const Topology&,
                                                                                            const BehaviourId&,
                                                                                            const std::string&);
template DataEditorBaseImpl::SettingId DataEditorBaseImpl::getIdTo<DataEditorBaseImpl::SettingId>(const Topology&,
                                                                                                  const BehaviourId&,
                                                                                                  const std::string&);

void DataEditorBaseImpl::setBehaviourData(Topology& topology, Data_value_storage& staticFrame,
                                          Animation_frames& animationFrames, const BehaviourId& behaviourId,
                                          const std::string& propertyName, const Data::Value& value) {
    const DataId dataId = getIdTo<DataId>(topology, behaviourId, propertyName);
    setDataValueTypeSafe(topology, staticFrame, animationFrames, dataId, value);
}

void DataEditorBaseImpl::setBehaviourData(Topology& topology, Animation_frames& animationFrames,
                                          const BehaviourId& behaviourId, const std::string& propertyName,
                                          const Frames& frames, const Data::Value& value) {
    const DataId dataId = getIdTo<DataId>(topology, behaviourId, propertyName);
    setDataValueTypeSafe(topology, animationFrames, dataId, frames, value);
}

void DataEditorBaseImpl::addLinkByStandardDescriptionName(const std::string& name, descriptions::LinkedIdRef linkedId,
                                                          descriptions::Storage& storage) {
    storage.addLinkByStandardDescriptionName(name, linkedId);
}

DataEditorBaseImpl::DescriptionId DataEditorBaseImpl::addCustomDescription(const std::string& name,
                                                                           const std::string& value,
                                                                           descriptions::Storage& storage) {
    return storage.addCustomDescription(name, value);
}

void DataEditorBaseImpl::removeDescriptionLink(descriptions::LinkedIdRef linkedId, descriptions::Storage& storage) {
    storage.removeLink(linkedId);
}

void DataEditorBaseImpl::removeCustomDescription(const DescriptionId& descriptionId, descriptions::Storage& storage) {
    storage.removeCustomDescription(descriptionId);
}

void DataEditorBaseImpl::changeCustomDescriptionValue(const DescriptionId& descriptionId, const std::string& value,
                                                      descriptions::Storage& storage) {
    storage.changeCustomDescriptionValue(descriptionId, std::string(value));
}

void DataEditorBaseImpl::addDescriptionLink(const DescriptionId& descriptionId, descriptions::LinkedIdRef linkedId,
                                            descriptions::Storage& storage) {
    storage.addLink(descriptionId, linkedId);
}

ClusterEditor DataEditorBaseImpl::getClusterEditor(Topology& topology) {
    return ClusterEditor(topology);
}

}  // namespace domain::scene::model
