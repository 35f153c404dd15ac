#include "domain/scene/layers/selection.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"

namespace domain::scene::layers {

namespace {
using index::FramesIndices;
using index::IndicesContainer;

bool exists(const Layers& layers, const Guid& id) {
    return layers.layers.layerById.contains(id) || layers.folders.contains(id);
}

// Every item of the tree, each after all items below it. Layers outside the tree (held
// without folders, as a tree being built may be) follow, ordered by id, standing alone.
std::vector<Guid> reversedDisplayOrder(const Layers& layers) {
    std::vector<Guid> order;
    if (layers.folders.contains(layers.root_id)) {
        Viewer(layers).forAllOrderedItems([&](const Guid& id) {
            if (exists(layers, id)) order.push_back(id);
            return true;
        });
        std::reverse(order.begin(), order.end());
    }
    if (order.size() < layers.folders.size() + layers.layers.layerById.size()) {
        const std::unordered_set<Guid> reached(order.begin(), order.end());
        std::vector<Guid> outside;
        for (const auto& [id, layer] : layers.layers.layerById) {
            if (!reached.contains(id)) outside.push_back(id);
        }
        std::sort(outside.begin(), outside.end());
        order.insert(order.end(), outside.begin(), outside.end());
    }
    return order;
}

const Folder* findFolder(const Layers& layers, const Guid& id) {
    auto found = layers.folders.find(id);
    return found == layers.folders.end() ? nullptr : &found->second;
}

// Selecting a folder selects what lies below it; a folder whose children are all selected
// becomes selected with the union of their frames.
IndicesContainer complete(const Layers& layers, const std::vector<Guid>& order, const IndicesContainer& cells) {
    IndicesContainer result;
    auto& r = result.items();
    std::function<void(const Folder&, const FramesIndices&)> spread = [&](const Folder& folder,
                                                                          const FramesIndices& frames) {
        for (const auto& child : folder.children.get<domain::index::Sequence>()) {
            if (!exists(layers, child.id)) continue;
            r.try_emplace(child.id, frames);
            if (const Folder* below = findFolder(layers, child.id)) spread(*below, frames);
        }
    };
    for (const Guid& id : order) {
        const Folder* folder = findFolder(layers, id);
        if (auto given = cells.items().find(id); given != cells.items().end()) {
            r.insert_or_assign(id, given->second);
            if (folder != nullptr) spread(*folder, given->second);
            continue;
        }
        if (folder == nullptr) continue;
        FramesIndices united;
        bool all = true;
        for (const auto& child : folder->children.get<domain::index::Sequence>()) {
            auto found = r.find(child.id);
            if (found == r.end()) {
                all = false;
                break;
            }
            united = index::unionIndices(united, found->second);
        }
        if (all) r.emplace(id, std::move(united));
    }
    return result;
}
}  // namespace

std::unordered_set<Guid> Selector::allIncludedLayerIds(bool ignoreLocked) const {
    return Viewer(layers()).allIncludedLayerIds(selection_.itemIds(), ignoreLocked);
}

IndicesContainer Selector::allIncludedLayerIndices(bool ignoreLocked) const {
    const auto frames = selection_.allFrameIndices();
    IndicesContainer result;
    for (const auto& id : allIncludedLayerIds(ignoreLocked)) result.items().emplace(id, frames);
    return result;
}

Guid Selector::topLayerId() const {
    const Viewer viewer(layers());
    if (selection_.empty()) return viewer.defaultLayerId();
    return viewer.topLayerId(selection_.itemIds());
}

bool SelectionChanger::setSelection(IndicesContainer&& selection) {
    selection.deleteEmptyItems();
    const auto& layers = selector_.layers();
    for (const auto& [id, frames] : selection.items()) {
        if (!exists(layers, id)) throw Exception("non-member was selected");
    }
    if (selection == selector_.selection_) return false;
    selector_.selection_ = std::move(selection);
    return true;
}

bool SelectionChanger::setFullSelectionByParts(IndicesContainer&& selection) {
    selection.deleteEmptyItems();
    const auto& layers = selector_.layers();
    const auto order = reversedDisplayOrder(layers);
    IndicesContainer completed = complete(layers, order, selection);

    // Group pass: the content of a checkable folder acts as one unit.
    std::unordered_map<Guid, FramesIndices> derived;
    std::function<const FramesIndices&(const Guid&)> derive = [&](const Guid& id) -> const FramesIndices& {
        if (auto known = derived.find(id); known != derived.end()) return known->second;
        FramesIndices frames;
        if (auto found = completed.items().find(id); found != completed.items().end()) {
            frames = found->second;
        } else if (const Folder* folder = findFolder(layers, id)) {
            for (const auto& child : folder->children.get<domain::index::Sequence>()) {
                frames = index::unionIndices(frames, derive(child.id));
            }
        }
        return derived.emplace(id, std::move(frames)).first->second;
    };
    IndicesContainer grouped = completed;
    bool anyGroup = false;
    for (const auto& [id, folder] : layers.folders) {
        if (selector_.uncheckable_.contains(id)) continue;
        const FramesIndices& frames = derive(id);
        if (frames.empty()) continue;
        auto& entry = grouped.items()[id];
        entry = index::unionIndices(entry, frames);
        anyGroup = true;
    }
    if (anyGroup) completed = complete(layers, order, grouped);
    return setSelection(std::move(completed));
}

bool SelectionChanger::setFullSelectionByParts(const std::vector<Guid>& itemIds, std::uint64_t first,
                                               std::uint64_t last) {
    return setFullSelectionByParts(IndicesContainer(itemIds, FramesIndices::fromRange(first, last)));
}

bool SelectionChanger::selectDefault() {
    const Guid layer = Viewer(selector_.layers()).defaultLayerId();
    return setFullSelectionByParts(IndicesContainer({layer}, FramesIndices{0}));
}

bool SelectionChanger::refresh() {
    const auto& layers = selector_.layers();
    std::erase_if(selector_.uncheckable_, [&](const Guid& id) { return !layers.folders.contains(id); });
    auto copy = selector_.selection_;
    const auto missing = std::erase_if(copy.items(), [&](const auto& item) { return !exists(layers, item.first); });
    if (missing > 0 && copy.empty()) return selectDefault();
    return setFullSelectionByParts(std::move(copy));
}

}  // namespace domain::scene::layers
