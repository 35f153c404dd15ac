#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "domain/scene/layers/layer.h"

namespace domain::scene::layers {

// The object's rank in the topology's object sequence (the key of settings values tables).
using ObjectRank = std::function<int(const common::GenericId<model::ModelObject>&)>;

// Owns the layers and knows which layer each object is placed on.
class LayersContainer {
public:
    using ObjectId = common::GenericId<model::ModelObject>;

    std::unordered_map<Guid, Layer> layerById;
    std::unordered_map<ObjectId, Guid> layerIdByObject;

    // Adds layer and maps its objects (existing mappings and layers stay).
    void insert(Layer layer);
    // Unmaps the layer's objects and removes it; Exception "not found" when absent.
    void erase(const Guid& layerId);
    // The layer; std::out_of_range when absent.
    Layer& at(const Guid& layerId);
    const Layer& at(const Guid& layerId) const;

    // Places obj on layer; Exception "objId already exists: {}" when it is on a layer.
    void insertObjId(const ObjectId& obj, Layer* layer);
    void insertObjId(const ObjectId& obj, const Guid& layerId);
    void insertObjIds(const std::vector<ObjectId>& objs, const Guid& layerId);
    // Removes obj from its layer with its setting bytes; Exception when on no layer.
    void eraseObjId(const ObjectId& obj, const ObjectRank& rank);
    void eraseObjIds(const std::vector<ObjectId>& objs, const ObjectRank& rank);
    // Moves obj and its setting bytes to the layer destination.
    void changeLayerIdOfObjId(const ObjectId& obj, const Guid& destination, const ObjectRank& rank);

    // The layer of obj; std::out_of_range when it is on none.
    Guid layerIdByObjId(const ObjectId& obj) const;
    // The layer of obj, or a null Guid.
    Guid layerIdByObjIdOrNull(const ObjectId& obj) const;
    bool hasObjId(const ObjectId& obj) const;
    bool hasAnyObjIds() const;
    void clear();
};

// Removes the entry of rank from every settings values table of layer.
void eraseSettingsOfRank(Layer& layer, int rank);

}  // namespace domain::scene::layers
