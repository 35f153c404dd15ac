#include "domain/scene/layers/viewer.h"

#include <optional>
#include <unordered_set>

#include "domain/scene/layers/exception.h"

namespace domain::scene::layers {

namespace {
// Pre-order walk below folder for the first layer; visited guards against a malformed tree.
std::optional<Guid> firstLayer(const Layers& layers, const Folder& folder, std::unordered_set<Guid>& visited) {
    for (const auto& item : folder.children.get<index::Sequence>()) {
        if (!visited.insert(item.id).second) {
            continue;
        }
        if (layers.layers.layerById.contains(item.id)) {
            return item.id;
        }
        if (auto sub = layers.folders.find(item.id); sub != layers.folders.end()) {
            if (auto found = firstLayer(layers, sub->second, visited)) {
                return found;
            }
        }
    }
    return std::nullopt;
}
}  // namespace

Guid Viewer::topLayerId(const Guid& id) const {
    Guid folderId = id;
    if (auto layer = layers_.layers.layerById.find(id); layer != layers_.layers.layerById.end()) {
        folderId = layer->second.header.parent;
    }
    (void)layers_.folders.at(folderId);  // an unknown folder stays std::out_of_range
    if (auto found = findFirstLayerIn(folderId)) {
        return *found;
    }
    throw ViewerException("topLayerId not found");
}

std::optional<Guid> Viewer::findFirstLayerIn(const Guid& folderId) const {
    const auto folder = layers_.folders.find(folderId);
    if (folder == layers_.folders.end()) return std::nullopt;
    std::unordered_set<Guid> visited;
    return firstLayer(layers_, folder->second, visited);
}

Guid Viewer::defaultLayerId() const {
    return topLayerId(layers_.root_id);
}

}  // namespace domain::scene::layers
