#pragma once

#include "domain/scene/collision/decomposition/convex_hull.h"

#include <cstddef>
#include <vector>

namespace domain::scene::collision::decomposition {

// Merges convex hulls two at a time, always the pair whose common hull adds the least volume to
// theirs, until at most maxHulls remain. Pair costs are computed in parallel.
class HullMerger {
public:
    // Above this many hulls only pairs whose bounding boxes touch are weighed at first; all pairs
    // are weighed once no touching pair is left.
    static constexpr std::size_t kAllPairsLimit = 256;

    explicit HullMerger(std::size_t maxHulls) : maxHulls_(maxHulls) {}

    // The merged hulls, survivors in their original order.
    std::vector<ConvexHull> merge(std::vector<ConvexHull> hulls) const;

private:
    std::size_t maxHulls_;
};

} // namespace domain::scene::collision::decomposition
