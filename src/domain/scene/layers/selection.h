#pragma once

#include <functional>

#include "domain/scene/layers/indices_container.h"

namespace domain::scene::layers {

struct Layers;

// The layer and cell selection of a scene.
class Selector {
public:
    // layers gives the layers the selection refers to (the current additive layer's).
    explicit Selector(std::function<const Layers&()> layers) : layers_(std::move(layers)) {}

    // The default selection: nothing selected.
    void selectDefault() { selection_ = {}; }
    const index::IndicesContainer& selection() const { return selection_; }
    const Layers& layers() const { return layers_(); }

private:
    friend class SelectionChanger;
    std::function<const Layers&()> layers_;
    index::IndicesContainer selection_;
};

// Changes a Selector; every operation answers whether the selection changed.
class SelectionChanger {
public:
    explicit SelectionChanger(Selector& selector) : selector_(selector) {}

    // Replaces the selection.
    bool setSelection(index::IndicesContainer&& selection);
    // Replaces the selection by the given cells, dropping empty items and ids that name no
    // layer or folder.
    bool setFullSelectionByParts(index::IndicesContainer&& selection);
    // Drops the items whose layer or folder no longer exists.
    bool refresh();

private:
    Selector& selector_;
};

}  // namespace domain::scene::layers
