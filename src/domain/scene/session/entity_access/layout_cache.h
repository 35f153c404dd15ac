#pragma once

#include <mutex>
#include <optional>

#include "domain/scene/interpolation/layout.h"

namespace domain::scene::session::entity_access {

// The interpolation layout of the scene's layers, built at most once for one execution: the
// layers stay unchanged while its frames run, and every frame's rig update needs the layout.
// Safe to share between the frames of a parallel run.
class LayoutCache {
public:
    // The layout of layers over topology; every call of one cache must pass the same ones.
    // An error of the build leaves the cache empty, so that the next call raises it again.
    const interpolation::Layout& get(const layers::Layers& layers, const model::Topology& topology);

private:
    std::once_flag once_;
    std::optional<interpolation::Layout> layout_;
};

}  // namespace domain::scene::session::entity_access
