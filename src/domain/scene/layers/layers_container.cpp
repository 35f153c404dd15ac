#include "domain/scene/layers/layers_container.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"

namespace domain::scene::layers {

namespace {
template <class Map>
auto& checkedAt(Map& map, const typename Map::key_type& key) {
    auto found = map.find(key);
    if (found == map.end()) {
        throw std::out_of_range("unordered_map::at: key not found");
    }
    return found->second;
}

// Entry rank of the table, which must be there.
const std::vector<std::byte>& entry(const SettingsValues& table, int rank) {
    return table.at(rank);
}
}  // namespace

void eraseSettingsOfRank(Layer& layer, int rank) {
    for (auto& [frame, section] : layer.sections) {
        section.key.settingsValues.erase(rank);
        section.interval.settingsValues.erase(rank);
    }
    for (auto& cycle : layer.cycles) {
        cycle.following_interval.settingsValues.erase(rank);
    }
}

void LayersContainer::insert(Layer layer) {
    for (const auto& obj : layer.obj_ids) {
        layerIdByObject.emplace(obj, layer.header.id);
    }
    const Guid id = layer.header.id;
    layerById.emplace(id, std::move(layer));
}

void LayersContainer::erase(const Guid& layerId) {
    auto found = layerById.find(layerId);
    if (found == layerById.end()) {
        throw Exception("not found");
    }
    for (const auto& obj : found->second.obj_ids) {
        layerIdByObject.erase(obj);
    }
    layerById.erase(found);
}

Layer& LayersContainer::at(const Guid& layerId) {
    return checkedAt(layerById, layerId);
}

const Layer& LayersContainer::at(const Guid& layerId) const {
    return checkedAt(layerById, layerId);
}

void LayersContainer::insertObjId(const ObjectId& obj, Layer* layer) {
    if (layerIdByObject.contains(obj)) {
        throw Exception(fmt::format("objId already exists: {}", obj));
    }
    layer->obj_ids.insert(obj);
    layerIdByObject.emplace(obj, layer->header.id);
}

void LayersContainer::insertObjId(const ObjectId& obj, const Guid& layerId) {
    insertObjId(obj, &at(layerId));
}

void LayersContainer::insertObjIds(const std::vector<ObjectId>& objs, const Guid& layerId) {
    for (const auto& obj : objs) {
        insertObjId(obj, layerId);
    }
}

void LayersContainer::eraseObjId(const ObjectId& obj, const ObjectRank& rank) {
    auto found = layerIdByObject.find(obj);
    if (found == layerIdByObject.end()) {
        throw Exception("objId not exists in layers");
    }
    Layer& layer = at(found->second);
    eraseSettingsOfRank(layer, rank(obj));
    layer.obj_ids.erase(obj);
    layerIdByObject.erase(found);
}

void LayersContainer::eraseObjIds(const std::vector<ObjectId>& objs, const ObjectRank& rank) {
    for (const auto& obj : objs) {
        eraseObjId(obj, rank);
    }
}

void LayersContainer::changeLayerIdOfObjId(const ObjectId& obj, const Guid& destinationId, const ObjectRank& rank) {
    auto mapped = layerIdByObject.find(obj);
    Layer* source = mapped == layerIdByObject.end() ? nullptr : &at(mapped->second);
    auto destinationFound = layerById.find(destinationId);
    if (destinationFound == layerById.end()) {
        throw Exception(fmt::format("No destination layer {} found to move object {}", destinationId, obj));
    }
    Layer& destination = destinationFound->second;
    if (source == nullptr) {
        insertObjId(obj, &destination);
        return;
    }
    if (source->header.id == destinationId) {
        return;
    }
    source->obj_ids.erase(obj);
    layerIdByObject.erase(mapped);
    if (!source->sections.empty()) {
        if (source->header.id == destination.header.id) {
            throw Exception("Attempt to transfer settings to the same layer from where they were taken");
        }
        const int r = rank(obj);
        if (source->sections.begin()->second.key.settingsValues.contains(r)) {
            const CyclesViewer viewer(*source);
            for (auto& [frame, section] : destination.sections) {
                const auto& values = entry(viewer.getInterval(frame).settingsValues, r);
                section.key.settingsValues[r] =
                    source->isKey(frame) ? entry(source->key(frame).settingsValues, r) : values;
                section.interval.settingsValues[r] = values;
            }
            for (auto& cycle : destination.cycles) {
                cycle.following_interval.settingsValues[r] =
                    entry(viewer.getInterval(cycle.rightFrameIndex() + 1).settingsValues, r);
            }
            eraseSettingsOfRank(*source, r);
        }
    }
    destination.obj_ids.insert(obj);
    layerIdByObject.emplace(obj, destinationId);
}

Guid LayersContainer::layerIdByObjId(const ObjectId& obj) const {
    return checkedAt(layerIdByObject, obj);
}

Guid LayersContainer::layerIdByObjIdOrNull(const ObjectId& obj) const {
    auto found = layerIdByObject.find(obj);
    return found == layerIdByObject.end() ? Guid() : found->second;
}

bool LayersContainer::hasObjId(const ObjectId& obj) const {
    return layerIdByObject.contains(obj);
}

bool LayersContainer::hasAnyObjIds() const {
    return !layerIdByObject.empty();
}

void LayersContainer::clear() {
    layerById.clear();
    layerIdByObject.clear();
}

}  // namespace domain::scene::layers
