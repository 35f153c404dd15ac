#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/scene/layers/indices_container.h"
#include "domain/scene/layers/layers.h"

namespace domain::scene::model {
class Topology;
}

namespace domain::scene::layers {

// Read-only queries over a layer tree. Display order is the pre-order walk from the root
// folder (the root first, a folder before its children, children in their order). Caches
// nothing: a viewer over a tree being edited sees every change at once.
class Viewer {
public:
    using ObjectId = LayersContainer::ObjectId;
    using DataId = common::GenericId<model::Data>;

    explicit Viewer(const Layers& layers) : layers_(layers) {}

    Guid rootId() const { return layers_.root_id; }
    // std::out_of_range for an id that names no folder.
    const Folder& folder(const Guid& id) const;
    // std::out_of_range for an id that names no layer.
    const Layer& layer(const Guid& id) const;
    // The folder with id, else the layer; ViewerException "item; unknown id: {id}".
    ItemVariant item(const Guid& id) const;
    // Null when id names an item of the other kind; unknown ids throw as item.
    const Folder* findFolder(const Guid& id) const;
    const Layer* findLayer(const Guid& id) const;
    bool hasItem(const Guid& id) const;
    // The layer's header, else the folder's; common::ZvkException "item not found".
    const Header& header(const Guid& id) const;
    const std::unordered_map<Guid, Layer>& layersMap() const { return layers_.layers.layerById; }
    const std::unordered_map<Guid, Folder>& foldersMap() const { return layers_.folders; }
    // In no particular order.
    std::vector<Guid> allLayerIds() const;
    std::vector<const Layer*> layerPointers() const;
    // The item's place among its parent's children; 0 for the root.
    std::size_t posInParent(const Guid& id) const;
    // Whether item lies at any depth below folder (not itself).
    bool isDeepChild(const Guid& itemId, const Guid& folderId) const;
    // The containing folders, the direct parent first.
    std::vector<Guid> allParentIds(const Guid& id) const;
    // Every item below a folder in display order; empty for a layer.
    std::vector<Guid> allChildIds(const Guid& id) const;
    // Calls callback for every item in display order until it answers false.
    void forAllOrderedItems(const std::function<bool(const Guid&)>& callback) const;
    // The first listed item in display order.
    Guid topItemId(const std::vector<Guid>& ids) const;
    // The first layer in display order inside a folder (for a layer id, inside its parent).
    Guid topLayerId(const Guid& id) const;
    // The first layer in display order among the layers the list includes.
    Guid topLayerId(const std::vector<Guid>& ids) const;
    // The first layer of the whole tree: the layer that receives new objects.
    Guid defaultLayerId() const;
    // The first layer in display order anywhere below a folder; none for an unknown or
    // layerless folder.
    std::optional<Guid> findFirstLayerIn(const Guid& folderId) const;

    // The layers named by ids or lying below a listed folder, each once.
    std::unordered_set<Guid> allIncludedLayerIds(const std::vector<Guid>& ids, bool ignoreLocked) const;
    // ids without the locked layers, in order.
    std::vector<Guid> unlockedLayerIds(const std::vector<Guid>& ids) const;
    std::vector<ObjectId> objIdsByLayerIds(const std::vector<Guid>& ids) const;
    Guid layerIdByObjId(const ObjectId& id) const { return layers_.layers.layerIdByObjId(id); }
    Guid layerIdByObjIdOrNull(const ObjectId& id) const { return layers_.layers.layerIdByObjIdOrNull(id); }
    std::unordered_set<Guid> layerIdsByObjIds(const std::vector<ObjectId>& ids) const;
    // The layer of each data's owner, once per data (null and, with ignoreLocked, locked
    // layers skipped).
    std::vector<Guid> layerIdsByActuals(const model::Topology& topology, const std::unordered_set<DataId>& dataIds,
                                        bool ignoreLocked) const;
    // The cells moved down onto the layers below each item.
    index::IndicesContainer layersIndices(const index::IndicesContainer& cells, bool ignoreLocked) const;

    // The greatest last key over all (or the given) layers; 0 without layers.
    Frame lastKeyPos() const;
    Frame lastKeyPos(const std::vector<Guid>& ids) const;
    // The greatest of 0 and every layer's actual key position at frame.
    Frame actualKeyPos(Frame frame) const;
    // Some layer has a key at frame; frame 0 always counts.
    bool isKey(Frame frame) const;
    bool isKey(Frame frame, const std::vector<Guid>& ids) const;
    // The frames at which one of the layers has a key.
    index::FramesIndices getKeyFrames(const index::FramesIndices& frames, const std::vector<Guid>& ids) const;
    // Frames at which the layers hold a pose of their own: keys, and every frame of a FIXED
    // or AI stretch.
    index::FramesIndices significantFrames(const std::unordered_set<Guid>& ids) const;
    index::FramesIndices significantFrames() const;
    // One past the last key or cycle edge of any layer; 0 without layers.
    Frame framesCountWithCycles() const;
    // One layer standing for the given layers, merged in list order.
    Layer mergedLayer(const model::Topology& topology, const std::vector<Guid>& ids, bool normalize) const;
    static Layer mergedLayer(const model::Topology& topology, const std::vector<const Layer*>& layers, bool normalize);

private:
    bool walk(const Guid& id, const std::function<bool(const Guid&)>& callback) const;
    const Layers& layers_;
};

}  // namespace domain::scene::layers
