#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "common/guid.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"

namespace scene_test {

// Replaces tree (the default tree of a new scene included) with one root folder holding one
// track "Track" keyed at the first and the last of frames frames; interpolation, when given, is
// the keys' interval type. Header only: the fuzz targets build it too.
inline void setOneTrack(domain::scene::layers::Layers& tree, const Guid& rootId, const Guid& trackId,
                        std::uint64_t frames,
                        std::optional<domain::GeneralInterpolatorType> interpolation = std::nullopt) {
    namespace layers = domain::scene::layers;
    layers::Editor(tree).clear();
    tree.root_id = rootId;
    layers::Folder root;
    root.header.id = rootId;
    root.insertChild(trackId, std::nullopt);
    tree.folders.emplace(rootId, std::move(root));
    layers::Layer layer;
    layer.header.id = trackId;
    layer.header.parent = rootId;
    layer.header.name = "Track";
    for (const std::uint64_t key : {std::uint64_t{0}, frames - 1}) {
        auto& section = layer.sections[key];
        if (interpolation) section.interval.interpolation = *interpolation;
    }
    tree.layers.insert(std::move(layer));
}

}  // namespace scene_test
