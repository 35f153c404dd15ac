#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/names.h"

namespace domain::scene::model {
class Topology;
struct Data;
}  // namespace domain::scene::model

namespace domain::scene::layers {

// Changes of a layer tree. Checks the arguments of each operation, not the whole tree: the
// layers invariant at the end of the session rejects a tree an edit left inconsistent.
class Editor {
public:
    using DataId = common::GenericId<model::Data>;
    // Gives the tree for writing; called by the lazy forms only when they change something.
    using TakeLayers = std::function<Layers&()>;

    explicit Editor(Layers& layers) : layers_(layers) {}

    // --- the tree
    // The layer; what LayersContainer::at raises when absent.
    Layer& layer(const Guid& id);
    // The header of the layer (looked at first) or folder with id; null when neither exists.
    Header* findHeader(const Guid& id);
    // A new layer named name (empty: "Track0") in the folder at pos (appended when none).
    Guid createLayer(const std::string& name, const Guid& parentId, std::optional<std::size_t> pos = std::nullopt);
    // A new folder named name (empty: "Scene"); a null parent makes the root of a tree
    // without root. With withDefaultLayer its only child is a new layer "Track0".
    Guid createFolder(const std::string& name, const Guid& parentId, bool withDefaultLayer,
                      std::optional<std::size_t> pos = std::nullopt);
    // Adds a complete layer under the folder its header names.
    void insertLayer(Layer&& layer, std::optional<std::size_t> pos = std::nullopt);
    // Removes a layer holding no objects.
    void deleteLayer(const Guid& id);
    // Removes a folder without children.
    void deleteFolder(const Guid& id);
    // Removes folders without children until none is left.
    void deleteEmptyFolders();
    // Removes every layer without objects.
    void deleteEmptyLayers();
    // Moves a layer or folder to pos in the same or another folder.
    void moveItem(const Guid& itemId, const Guid& newParentId, std::optional<std::size_t> pos = std::nullopt);
    // Moves each object, with its setting bytes, to the layer layerId. With
    // withControllers, an object listed by an InterpolationController moves together with
    // every object of that controller.
    void moveObjIds(const std::vector<LayersContainer::ObjectId>& objectIds, const Guid& layerId,
                    const model::Topology& topology, bool withControllers);
    void setLockedForLayer(bool locked, const Guid& layerId);
    void setVisibleForLayer(bool visible, const Guid& layerId);
    // The flag of every layer the item includes, locked layers too.
    void setLockedForItem(bool locked, const Guid& itemId);
    void setVisibleForItem(bool visible, const Guid& itemId);
    // common::ZvkException "item not found" for an unknown id.
    void setName(const std::string& name, const Guid& itemId);
    // Empties the tree; the user labels stay.
    void clear();
    // The tree becomes a root folder "Scene" holding one layer "Track0"; user labels stay.
    void setDefault();

    // --- normalisation run by every session
    // For every layer: copies the active zones of its cycles into their inactive zones, then
    // brings its sections into the form the layers invariant demands.
    void normalizeSections(const model::Topology& topology);
    // Puts every model object that is in no layer into the default layer.
    void normalizeObjects(const model::Topology& topology);
    // Applies the offset layout of every layer's cycles.
    void normalizeCycles();

    // --- sections and keys
    void setSection(layer::Section section, Frame frame, const Guid& layerId);
    void unsetSection(Frame frame, const Guid& layerId);
    void setSections(std::map<Frame, layer::Section>&& sections, const Guid& layerId);
    // Lets change edit a copy of the section at exactly frame, then puts it back.
    void changeSection(Frame frame, const Guid& layerId, const std::function<void(layer::Section*)>& change);
    // changeSection at the section in effect at frame.
    void changeActualSection(Frame frame, const Guid& layerId, const std::function<void(layer::Section*)>& change);
    // Makes FIXED every interval met in [start, end] that is not STEP, FIXED or AI (the
    // layer's own sections only); whether anything changed.
    bool setFixedInterpolationIfNeed(const Guid& layerId, Frame start, Frame end);
    bool setFixedInterpolationIfNeed(const Guid& layerId, Frame frame);
    // The action at frame on one layer; whether anything changed.
    bool setFixedInterpolationOrKeyIfNeed(const Guid& layerId, Frame frame, FixInterpolation action);
    bool setFixedInterpolationOrKeyIfNeed(const Guid& layerId, Frame frame, bool key);
    static bool setFixedInterpolationOrKeyIfNeed(const Layers& layers, const TakeLayers& take, const Guid& layerId,
                                                 Frame frame, FixInterpolation action);
    // The action on every layer holding the owner of one of the data; normalises the tree
    // when something changed.
    bool setFixedInterpolationIfNeed(const model::Topology& topology, const std::unordered_set<DataId>& dataIds,
                                     Frame frame, bool ignoreLocked);
    bool setFixedInterpolationOrKeyIfNeed(const model::Topology& topology, const std::unordered_set<DataId>& dataIds,
                                          Frame frame, bool ignoreLocked, FixInterpolation action);
    static bool setFixedInterpolationOrKeyIfNeed(const Layers& layers, const TakeLayers& take,
                                                 const model::Topology& topology,
                                                 const std::unordered_set<DataId>& dataIds, Frame frame,
                                                 bool ignoreLocked, FixInterpolation action);
    // Toggles keys on the cells' unlocked layers: removes them when every layer has a key at
    // every selected frame, otherwise adds the missing ones.
    void addOrRemoveKeys(const index::IndicesContainer& cells);

private:
    Guid addNewLayer(const std::string& name, Folder& parent, std::optional<std::size_t> pos);
    Layers& layers_;
};

}  // namespace domain::scene::layers
