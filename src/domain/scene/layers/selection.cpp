#include "domain/scene/layers/selection.h"

#include <algorithm>

#include "domain/scene/layers/layers.h"

namespace domain::scene::layers {

namespace {
bool exists(const Layers& layers, const Guid& id) {
    return layers.layers.layerById.contains(id) || layers.folders.contains(id);
}
}  // namespace

bool SelectionChanger::setSelection(index::IndicesContainer&& selection) {
    if (selection == selector_.selection_) {
        return false;
    }
    selector_.selection_ = std::move(selection);
    return true;
}

bool SelectionChanger::setFullSelectionByParts(index::IndicesContainer&& selection) {
    const auto& layers = selector_.layers();
    std::erase_if(selection.items(),
                  [&](const auto& item) { return item.second.empty() || !exists(layers, item.first); });
    return setSelection(std::move(selection));
}

bool SelectionChanger::refresh() {
    const auto& layers = selector_.layers();
    auto selection = selector_.selection_;
    std::erase_if(selection.items(), [&](const auto& item) { return !exists(layers, item.first); });
    return setSelection(std::move(selection));
}

}  // namespace domain::scene::layers
