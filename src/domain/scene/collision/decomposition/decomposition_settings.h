#pragma once

#include <cstddef>
#include <cstdint>

#include "domain/scene/collision/decomposition/fill_mode.h"

namespace domain::scene::collision::decomposition {

// The parameters of one convex decomposition and their accepted ranges.
struct DecompositionSettings {
    // Largest resolution accepted: two bytes per voxel (three while a ray-cast fill runs) keep the
    // grid under about 200 MB.
    static constexpr std::uint32_t kMaxResolution = 64'000'000;
    // Smallest resolution accepted: below it a grid cannot tell a mesh's parts apart.
    static constexpr std::uint32_t kMinResolution = 1'000;
    // Deepest splitting accepted: at most 2^16 pieces, whose hulls stay within a few hundred MB.
    static constexpr std::uint32_t kMaxRecursionDepth = 16;
    // Vertices of every output hull at most.
    static constexpr std::size_t kMaxHullVertices = 64;

    // Hulls produced at most, at least 1.
    std::uint32_t max_convex_hulls = 64;
    // Voxels in the mesh's bounding box, in [kMinResolution, kMaxResolution].
    std::uint32_t resolution = 400'000;
    // A piece is accepted as convex when its hull's volume exceeds its voxels' volume by at most
    // this many percent, in [0, 100].
    double minimum_volume_percent_error_allowed = 1.0;
    // How often a piece may be halved at most, in [0, kMaxRecursionDepth].
    std::uint32_t max_recursion_depth = 10;
    // How the inside of the mesh is filled.
    FillMode fill_mode = FillMode::FloodFill;
    // Worker threads used at most; 0 uses every available core.
    std::uint32_t max_threads = 0;

    // Throws common::ZvkException naming the first value out of range.
    void validate() const;
};

}  // namespace domain::scene::collision::decomposition
