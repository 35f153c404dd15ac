#pragma once

#include <cstdint>

namespace domain::scene::collision {

// The parameters of one convex decomposition of a mesh; the defaults are the scripting API's.
struct ACDParameters {
    // Convex hulls produced at most, at least 1.
    std::uint32_t max_convex_hulls = 64;
    // Voxels of the voxelisation of the mesh's bounding box, 1000 to 64000000.
    std::uint32_t resolution = 400000;
    // A piece is accepted as convex when its hull's volume exceeds its voxels' volume by at most
    // this many percent, 0 to 100.
    double minimum_volume_percent_error_allowed = 1.0;
    // How often a piece may be halved at most, 0 to 16.
    std::uint32_t max_recursion_depth = 10;
    // How the inside of the voxelised mesh is filled: 0 flood fill, 1 surface only, 2 ray cast.
    std::int32_t fill_mode = 0;
};

}  // namespace domain::scene::collision
