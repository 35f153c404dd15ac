#pragma once

#include <cstddef>
#include <vector>

#include "domain/scene/collision/decomposition/convex_hull.h"

namespace domain::scene::collision::decomposition {

// Merges convex hulls two at a time, always the pair whose common hull adds the least volume to
// theirs, until at most maxHulls remain. Pair costs are computed in parallel.
class HullMerger {
public:
    // maxHulls: hulls left at most. touchDistance: bounding boxes this close (scene units) count as
    // touching; only touching pairs are weighed until none is left, then the pairs of the hulls
    // left are.
    HullMerger(std::size_t maxHulls, double touchDistance) : maxHulls_(maxHulls), touchDistance_(touchDistance) {}

    // The merged hulls, survivors in their original order.
    std::vector<ConvexHull> merge(std::vector<ConvexHull> hulls) const;

private:
    std::size_t maxHulls_;
    double touchDistance_;
};

}  // namespace domain::scene::collision::decomposition
