#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "domain/scene/layers/indices_container.h"

namespace domain::scene {
class Scene;
}

namespace domain::scene::layers {

struct Layers;

// The layer and cell selection of a scene: item (layer or folder) to its selected frames,
// never an item without frames. Changed only through a SelectionChanger; the operations that
// open a session are defined with the scene (selection_scene.cpp).
class Selector {
public:
    explicit Selector(Scene& scene) : scene_(scene) {}

    bool isSelected(const Guid& itemId) const { return selection_.items().contains(itemId); }
    const index::IndicesContainer& selection() const { return selection_; }
    const std::unordered_set<Guid>& uncheckableFolderIds() const { return uncheckable_; }
    // The layers the selected items include.
    std::unordered_set<Guid> allIncludedLayerIds(bool ignoreLocked) const;
    // Every included layer with the union of all selected frames.
    index::IndicesContainer allIncludedLayerIndices(bool ignoreLocked) const;
    // The first included layer in display order; with nothing selected the default layer.
    Guid topLayerId() const;

    // In the session "Change layers selection": the items at first..last, completed.
    void setFullSelectionByParts(const std::vector<Guid>& itemIds, std::uint64_t first, std::uint64_t last);
    void setFullSelectionByParts(index::IndicesContainer&& selection);
    // In the session "Select default layer": the default layer at frame 0, completed.
    void selectDefault();
    // Marks a folder as left out of (or back in) the group pass and refreshes; not undone.
    // Exception "folder not found" for an id that names no folder.
    void setUncheckableFolderId(const Guid& folderId, bool uncheckable);

    // The layers the selection refers to (the current additive layer's).
    const Layers& layers() const;

private:
    friend class SelectionChanger;
    Scene& scene_;
    index::IndicesContainer selection_;
    std::unordered_set<Guid> uncheckable_;
};

// Changes a Selector; every operation answers whether the selection changed.
class SelectionChanger {
public:
    explicit SelectionChanger(Selector& selector) : selector_(selector) {}

    // Replaces the selection as it is, without empty items; Exception "non-member was
    // selected" for an id that names no layer or folder.
    bool setSelection(index::IndicesContainer&& selection);
    // Replaces the selection by the container completed over the tree, folders that are not
    // uncheckable acting as one unit.
    bool setFullSelectionByParts(index::IndicesContainer&& selection);
    bool setFullSelectionByParts(const std::vector<Guid>& itemIds, std::uint64_t first, std::uint64_t last);
    // The default layer at frame 0, completed; ViewerException when the tree has no layer.
    bool selectDefault();
    // Adapts the selection to the current tree.
    bool refresh();

private:
    friend class Selector;
    Selector& selector_;
};

}  // namespace domain::scene::layers
