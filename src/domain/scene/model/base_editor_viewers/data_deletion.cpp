#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

namespace {
namespace hu = hierarchy_update;
using Impl = DataEditorBaseImpl;

// Value type -> type ranks to remove from the arrays of that type.
using RanksByType = std::map<std::uint64_t, std::vector<std::uint64_t>>;

constexpr std::size_t kTypeCount = std::tuple_size_v<Data_value_storage>;

template <std::size_t I>
void eraseOne(Data_value_storage& storage, std::uint64_t rank) {
    auto& vector = std::get<I>(storage);
    vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(rank));
}

// Removes the marked positions from the vector in one stable pass: every kept element
// moves at most once, however many are removed.
template <class Vector>
void eraseMarked(Vector& vector, const std::vector<char>& marked) {
    const std::size_t size = vector.size();
    std::size_t write = 0;
    while (write < size && !(write < marked.size() && marked[write])) ++write;
    for (std::size_t read = write; read < size; ++read) {
        if (read < marked.size() && marked[read]) continue;
        vector[write] = std::move(vector[read]);
        ++write;
    }
    vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(write), vector.end());
}

template <std::size_t I>
void eraseMany(Data_value_storage& storage, const std::vector<char>& marked) {
    eraseMarked(std::get<I>(storage), marked);
}

// The value type is known at run time only: one entry per alternative.
template <std::size_t... I>
void eraseOneOfType(Data_value_storage& storage, std::uint64_t type, std::uint64_t rank, std::index_sequence<I...>) {
    using Fn = void (*)(Data_value_storage&, std::uint64_t);
    static constexpr Fn table[] = {&eraseOne<I>...};
    table[type](storage, rank);
}
template <std::size_t... I>
void eraseManyOfType(Data_value_storage& storage, std::uint64_t type, const std::vector<char>& marked,
                     std::index_sequence<I...>) {
    using Fn = void (*)(Data_value_storage&, const std::vector<char>&);
    static constexpr Fn table[] = {&eraseMany<I>...};
    table[type](storage, marked);
}

void checkType(std::uint64_t type) {
    if (type >= kTypeCount) throw common::ZvkException(fmt::format("unknown data value type {}", type));
}

// Value type -> mask of the positions to remove, built once and used on every frame.
using MarksByType = std::map<std::uint64_t, std::vector<char>>;

MarksByType marks(const RanksByType& table) {
    MarksByType result;
    for (const auto& [type, ranks] : table) {
        auto& marked = result[type];
        for (const auto rank : ranks) {
            if (rank >= marked.size()) marked.resize(rank + 1, 0);
            marked[rank] = 1;
        }
    }
    return result;
}

void eraseMarks(Data_value_storage& storage, const MarksByType& table) {
    for (const auto& [type, marked] : table) {
        eraseManyOfType(storage, type, marked, std::make_index_sequence<kTypeCount>{});
    }
}

layers::LayersContainer& requireLayers(layers::LayersContainer* layers) {
    if (layers == nullptr) throw common::ZvkException("DataEditor has to comprise layers");
    return *layers;
}
}  // namespace

void DataEditorBaseImpl::deleteDataFromStorage(const Topology& topology, Data_value_storage& staticFrame,
                                               Animation_frames& animationFrames, const Data& data) {
    if (data.mode == Data::Mode::Temporary) return;
    checkType(data.type);
    const std::uint64_t rank = access::type_rank::get(data, topology);
    const auto all = std::make_index_sequence<kTypeCount>{};
    if (data.mode == Data::Mode::Static) {
        eraseOneOfType(staticFrame, data.type, rank, all);
    } else {
        for (auto& frame : animationFrames) eraseOneOfType(frame, data.type, rank, all);
    }
}

void DataEditorBaseImpl::deleteSettingFromStorage(const Topology& topology, SettingsBuffer& settingsBuffer,
                                                  layers::LayersContainer* layers, const Setting& setting) {
    if (setting.mode == Setting::Mode::Animation) {
        auto& container = requireLayers(layers);
        editors_subfunctions::deleteAnimationSettingFromLayer(topology, setting,
                                                              container.at(container.layerIdByObjId(setting.objectId)));
        return;
    }
    const std::uint64_t rank = access::setting_index::get(setting.id, topology);
    settingsBuffer.erase(settingsBuffer.begin() + static_cast<std::ptrdiff_t>(rank));
}

void DataEditorBaseImpl::deleteData(Topology& topology, Data_value_storage& staticFrame,
                                    Animation_frames& animationFrames, const DataId& dataId,
                                    bool clearBehaviourFields) {
    ClusterEditor(topology).removeDataFromCluster(dataId);
    auto& container = topology.data();
    const auto& byId = container.get<index::byId>();
    const auto found = byId.find(dataId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("delete data: data with id {} does not exists ", dataId));
    }
    deleteDataFromStorage(topology, staticFrame, animationFrames, *found);
    container.erase(found);
    topology.hierarchyUpdate().removeNodeAndConnections(hu::NodeId(std::in_place_index<7>, dataId), GroupId());
    if (clearBehaviourFields) BehaviourEditorBaseImpl::deleteFromBehaviours(topology, {}, {}, {dataId}, {});
}

void DataEditorBaseImpl::deleteSetting(Topology& topology, SettingsBuffer& settingsBuffer,
                                       layers::LayersContainer* layers, const SettingId& settingId,
                                       bool clearBehaviourFields) {
    auto& container = topology.settings();
    const auto& byId = container.get<index::byId>();
    const auto found = byId.find(settingId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("set_setting_value: setting with id {} does not exist", settingId));
    }
    deleteSettingFromStorage(topology, settingsBuffer, layers, *found);
    container.erase(found);
    topology.hierarchyUpdate().removeNodeAndConnections(hu::NodeId(std::in_place_index<9>, settingId), GroupId());
    if (clearBehaviourFields) BehaviourEditorBaseImpl::deleteFromBehaviours(topology, {}, {}, {}, {settingId});
}

void DataEditorBaseImpl::deleteDataForObjects(Topology& topology, Data_value_storage& staticFrame,
                                              Animation_frames& animationFrames, const ObjectIds& objectIds) {
    auto& container = topology.data();
    const auto& byObject = container.get<index::byObjectId>();
    std::unordered_set<DataId> dataIds;
    RanksByType statics;
    RanksByType animated;
    // Every rank is read before anything moves, so each names the slot it had.
    for (const ObjectId& objectId : objectIds) {
        auto [begin, end] = byObject.equal_range(objectId);
        for (auto it = begin; it != end; ++it) {
            dataIds.insert(it->id);
            if (it->mode == Data::Mode::Temporary) continue;
            checkType(it->type);
            auto& table = it->mode == Data::Mode::Static ? statics : animated;
            table[it->type].push_back(access::type_rank::get(*it, topology));
        }
    }
    ClusterEditor(topology).removeDataFromClusters(dataIds);
    eraseMarks(staticFrame, marks(statics));
    const MarksByType animatedMarks = marks(animated);
    if (!animatedMarks.empty()) {
        for (auto& frame : animationFrames) eraseMarks(frame, animatedMarks);
    }
    // The records go in one pass, each reported erased; the later ranks close up once.
    container.eraseIf<index::Sequence>([&](const Data& data) { return dataIds.count(data.id) != 0; });
}

void DataEditorBaseImpl::deleteSettingsForObjects(Topology& topology, SettingsBuffer& settingsBuffer,
                                                  layers::LayersContainer* layers, const ObjectIds& objectIds) {
    auto& container = requireLayers(layers);
    auto& settings = topology.settings();
    const auto& byObject = settings.get<index::byObjectId>();
    // Every setting of an owner goes, so its entry leaves every table of its layer and its
    // static bytes leave the buffer: one pass per table and one over the buffer, with all
    // ranks read before anything moves.
    std::vector<char> staticMarks;
    std::unordered_map<Guid, std::unordered_set<std::int32_t>> ranksByLayer;
    std::vector<SettingId> doomed;
    for (const ObjectId& objectId : objectIds) {
        auto [begin, end] = byObject.equal_range(objectId);
        for (auto it = begin; it != end; ++it) {
            doomed.push_back(it->id);
            if (it->mode == Setting::Mode::Animation) {
                const auto objectRank = editors_subfunctions::getAnimationSettingRanks(topology, *it).first;
                ranksByLayer[container.layerIdByObjId(objectId)].insert(objectRank);
            } else {
                const std::uint64_t rank = access::setting_index::get(it->id, topology);
                if (rank >= staticMarks.size()) staticMarks.resize(rank + 1, 0);
                staticMarks[rank] = 1;
            }
        }
    }
    for (const auto& [layerId, ranks] : ranksByLayer) {
        editors_subfunctions::eraseObjectRanksFromLayer(container.at(layerId), ranks);
    }
    eraseMarked(settingsBuffer, staticMarks);
    const auto& byId = settings.get<index::byId>();
    for (const SettingId& settingId : doomed) settings.erase(byId.find(settingId));
}

}  // namespace domain::scene::model
