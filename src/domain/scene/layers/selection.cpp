#include "domain/scene/layers/selection.h"

#include <algorithm>

namespace domain::scene::layers {

namespace index {

FramesIndices::FramesIndices(const FramesInterval& interval) {
    if (interval.isValid()) {
        frames_.reserve(interval.end - interval.begin + 1);
        for (auto frame = interval.begin; frame <= interval.end; ++frame) {
            frames_.insert(frames_.end(), frame);
        }
    }
}

IndicesContainer::IndicesContainer(const std::vector<Guid>& ids, const FramesIndices& frames) {
    items_.reserve(ids.size());
    for (const auto& id : ids) {
        items_.push_back({id, frames});
    }
}

FramesInterval IndicesContainer::framesInterval() const {
    FramesInterval interval;
    bool any = false;
    for (const auto& item : items_) {
        if (item.frames.empty()) {
            continue;
        }
        interval.begin = any ? std::min(interval.begin, item.frames.first()) : item.frames.first();
        interval.end = any ? std::max(interval.end, item.frames.last()) : item.frames.last();
        any = true;
    }
    return interval;
}

}  // namespace index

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
    std::erase_if(selection.items(), [&](const auto& item) { return item.frames.empty() || !exists(layers, item.id); });
    return setSelection(std::move(selection));
}

bool SelectionChanger::refresh() {
    const auto& layers = selector_.layers();
    auto selection = selector_.selection_;
    std::erase_if(selection.items(), [&](const auto& item) { return !exists(layers, item.id); });
    return setSelection(std::move(selection));
}

}  // namespace domain::scene::layers
