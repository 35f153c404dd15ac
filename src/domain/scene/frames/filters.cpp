#include "domain/scene/frames/filters.h"

#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/selector/selector.h"

namespace domain::scene::frames::filters {

namespace {

using layers::Frame;

void addKeys(const layers::Layer& layer, std::vector<Frame>& frames) {
    for (const auto& [frame, section] : layer.sections) frames.push_back(frame);
}

template <class Ids>
FramesIndices keysOf(const layers::Layers& tree, const Ids& ids) {
    const layers::Viewer viewer(tree);
    std::vector<Frame> frames;
    for (const auto& id : ids) addKeys(viewer.layer(id), frames);
    return FramesIndices(frames.begin(), frames.end());
}

// The tree's last key; none without layers, whose range would otherwise be read from a
// layer that does not exist.
std::optional<Frame> lastKey(const layers::Layers& tree) {
    if (tree.layers.layerById.empty()) return std::nullopt;
    return layers::Viewer(tree).lastKeyPos();
}

}  // namespace

FramesIndices Valuable::operator()() const {
    const auto last = lastKey(layers_);
    if (!last) return {};
    std::vector<Frame> frames;
    for (const auto& [id, layer] : layers_.layers.layerById) {
        for (auto it = layer.sections.begin(); it != layer.sections.end(); ++it) {
            frames.push_back(it->first);
            if (it->second.interval.interpolation == GeneralInterpolatorType::STEP) continue;
            const auto next = std::next(it);
            // The last section's interval lasts to the tree's last key.
            const Frame end = next != layer.sections.end() ? next->first : *last + 1;
            for (Frame f = it->first + 1; f < end && f <= *last; ++f) frames.push_back(f);
        }
    }
    return FramesIndices(frames.begin(), frames.end());
}

FramesIndices Keys::operator()() const {
    std::vector<Frame> frames;
    for (const auto& [id, layer] : layers_.layers.layerById) addKeys(layer, frames);
    return FramesIndices(frames.begin(), frames.end());
}

FramesIndices KeysSelection::operator()(const layers::Selector& selection) const {
    return keysOf(layers_, selection.allIncludedLayerIds(false));
}

FramesIndices KeysObjects::operator()(const domain::Selector& selection) const {
    using entity3d::interfaces::Naming;
    std::unordered_set<Guid> layerIds;
    for (const auto& part : selection.getAllParts()) {
        const auto* naming = part.processor->findInterface<Naming>();
        if (naming == nullptr || !naming->isDef<Naming::layerIds>()) continue;
        layerIds.merge(naming->get<Naming::layerIds>()(*part.ids));
    }
    return keysOf(layers_, layerIds);
}

FramesIndices All::operator()() const {
    const auto last = lastKey(layers_);
    return last ? FramesIndices::fromRange(0, *last) : FramesIndices();
}

}  // namespace domain::scene::frames::filters
