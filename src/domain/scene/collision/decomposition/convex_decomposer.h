#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "domain/scene/collision/decomposition/convex_hull.h"
#include "domain/scene/collision/decomposition/decomposition_settings.h"

namespace domain::scene::collision::decomposition {

struct TriangleSoup;

// Approximate convex decomposition: voxelises a mesh, halves the voxel pieces until each is
// close enough to its convex hull (whose corners are pulled onto the mesh), merges the hulls down
// to the allowed count and caps their corner count.
class ConvexDecomposer {
public:
    // Throws common::ZvkException when a setting is out of range.
    explicit ConvexDecomposer(const DecompositionSettings& settings);

    // The convex hulls covering soup, at most max_convex_hulls of at most kMaxHullVertices corners
    // each; empty when the voxelised mesh holds no voxel.
    std::vector<ConvexHull> run(const TriangleSoup& soup) const;

private:
    struct Input;
    // Hulls of the voxel pieces of the box [lo, hi) that need no further halving, depth-first.
    std::vector<ConvexHull> split(const Input& input, std::array<int, 3> lo, std::array<int, 3> hi,
                                  std::uint32_t depth) const;

    DecompositionSettings settings_;
};

}  // namespace domain::scene::collision::decomposition
