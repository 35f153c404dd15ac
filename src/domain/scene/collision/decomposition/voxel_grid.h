#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <Eigen/Core>

#include "domain/scene/collision/decomposition/fill_mode.h"

namespace domain::scene::collision::decomposition {

struct TriangleSoup;
class TriangleTree;

// A regular grid of cubic voxels over a mesh's bounding box, each voxel outside, on the surface
// or inside the mesh. One empty voxel layer pads every side.
class VoxelGrid {
public:
    enum class Cell : std::uint8_t { Empty = 0, Surface = 1, Inside = 2, Outside = 3 };

    // Share of a voxel inside the solid, in 1/kFullShare.
    static constexpr std::uint32_t kFullShare = 255;

    // Voxelises soup with about `resolution` voxels in its bounding box, filled by fill; tree is
    // the nearest-point tree of soup.
    static VoxelGrid build(const TriangleSoup& soup, const TriangleTree& tree, std::uint32_t resolution, FillMode fill);

    // Voxels along x, y and z.
    const std::array<int, 3>& dims() const { return dims_; }
    // Scene position of the grid corner (0, 0, 0).
    const Eigen::Vector3d& origin() const { return origin_; }
    // Edge length of one voxel (scene units).
    double voxelSize() const { return voxelSize_; }
    // Scene position of grid corner (i, j, k).
    Eigen::Vector3d corner(int i, int j, int k) const { return origin_ + voxelSize_ * Eigen::Vector3d(i, j, k); }
    // State of voxel (i, j, k).
    Cell at(int i, int j, int k) const { return cells_[index(i, j, k)]; }
    // True when voxel (i, j, k) is part of the solid (surface or inside).
    bool occupied(int i, int j, int k) const {
        const Cell c = at(i, j, k);
        return c == Cell::Surface || c == Cell::Inside;
    }
    // Share of voxel (i, j, k) inside the solid, 0 to kFullShare: kFullShare for inside voxels and
    // for surface voxels enclosed by the solid (where parts of a mesh overlap), an estimate from
    // the distance of the voxel's centre to the surface for the others, 0 outside.
    std::uint32_t share(int i, int j, int k) const {
        const std::size_t n = index(i, j, k);
        return cells_[n] == Cell::Inside ? kFullShare : cells_[n] == Cell::Surface ? surfaceShare_[n] : 0;
    }

private:
    std::size_t index(int i, int j, int k) const { return (static_cast<std::size_t>(k) * dims_[1] + j) * dims_[0] + i; }
    void markSurface(const TriangleSoup& soup);
    void floodFill();
    void rayCastFill(const TriangleSoup& soup);
    void estimateSurfaceShares(const TriangleTree& tree);

    std::array<int, 3> dims_{0, 0, 0};
    Eigen::Vector3d origin_ = Eigen::Vector3d::Zero();
    double voxelSize_ = 1.0;
    std::vector<Cell> cells_;
    // Per voxel, meaningful for surface voxels only.
    std::vector<std::uint8_t> surfaceShare_;
};

}  // namespace domain::scene::collision::decomposition
