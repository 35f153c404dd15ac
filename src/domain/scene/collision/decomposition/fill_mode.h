#pragma once

#include <cstdint>

namespace domain::scene::collision::decomposition {

// How the inside of a voxelised mesh is filled before it is split into convex pieces.
enum class FillMode : std::int32_t {
    FloodFill = 0,    // voxels not reachable from outside without crossing the surface are inside
    SurfaceOnly = 1,  // only voxels touched by the surface are kept; the mesh is a shell
    RayCast = 2,      // a voxel is inside when rays along at least two axes cross the surface an odd number of times
};

}  // namespace domain::scene::collision::decomposition
