#include "domain/scene/collision/decomposition/convex_decomposer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/task_arena.h>

#include "domain/scene/collision/decomposition/hull_merger.h"
#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "domain/scene/collision/decomposition/triangle_tree.h"
#include "domain/scene/collision/decomposition/voxel_grid.h"

namespace domain::scene::collision::decomposition {

struct ConvexDecomposer::Input {
    const VoxelGrid& grid;
    const TriangleTree& tree;
    // How far a hull corner may move to reach the mesh (scene units).
    double reach;
};

namespace {

// A piece whose longest edge is this many voxels or fewer is not halved again.
constexpr int kMinSplitEdge = 2;

// Corners of the convex hull of the solid voxels of box [lo, hi). Every voxel lies between the
// lowest and the highest solid voxel of its z column, so the bottom corners of the lowest and
// the top corners of the highest voxel of each column span the same hull as all voxels do.
std::vector<Eigen::Vector3d> hullCorners(const VoxelGrid& grid, const std::array<int, 3>& lo,
                                         const std::array<int, 3>& hi) {
    const int nx = hi[0] - lo[0], ny = hi[1] - lo[1];
    constexpr int none = std::numeric_limits<int>::max();
    std::vector<int> bottom(static_cast<std::size_t>(nx) * ny, none), top(bottom.size(), -1);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            for (int k = lo[2]; k < hi[2]; ++k) {
                if (grid.occupied(lo[0] + i, lo[1] + j, k)) {
                    bottom[j * nx + i] = std::min(bottom[j * nx + i], k);
                    top[j * nx + i] = k + 1;
                }
            }
        }
    }
    // A grid corner (i, j) touches up to four columns; it takes the extremes over them.
    std::vector<Eigen::Vector3d> corners;
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            int low = none, high = -1;
            for (int dj = -1; dj <= 0; ++dj) {
                for (int di = -1; di <= 0; ++di) {
                    const int ci = i + di, cj = j + dj;
                    if (ci < 0 || cj < 0 || ci >= nx || cj >= ny) continue;
                    low = std::min(low, bottom[cj * nx + ci]);
                    high = std::max(high, top[cj * nx + ci]);
                }
            }
            if (high < 0) continue;
            corners.push_back(grid.corner(lo[0] + i, lo[1] + j, low));
            corners.push_back(grid.corner(lo[0] + i, lo[1] + j, high));
        }
    }
    return corners;
}

}  // namespace

ConvexDecomposer::ConvexDecomposer(const DecompositionSettings& settings) : settings_(settings) {
    settings_.validate();
}

std::vector<ConvexHull> ConvexDecomposer::run(const TriangleSoup& soup) const {
    // Work in a unit box around the origin: volumes of tiny or huge meshes stay far from the ends
    // of the double range, and meshes far from the origin keep their precision.
    const auto [lo, hi] = soup.bounds();
    const Eigen::Vector3d centre = 0.5 * (lo + hi);
    const double scale = (hi - lo).maxCoeff();
    TriangleSoup unit{{}, soup.triangles};
    unit.points.reserve(soup.points.size());
    for (const auto& p : soup.points) unit.points.push_back((p - centre) / scale);

    tbb::task_arena arena(settings_.max_threads == 0 ? tbb::task_arena::automatic
                                                     : static_cast<int>(settings_.max_threads));
    return arena.execute([&] {
        const TriangleTree tree(unit);
        const VoxelGrid grid = VoxelGrid::build(unit, tree, settings_.resolution, settings_.fill_mode);
        // A solid voxel's corners lie within one voxel diagonal of the surface that marked it.
        const Input input{grid, tree, std::sqrt(3.0) * grid.voxelSize() * 1.01};
        std::vector<ConvexHull> hulls = split(input, {0, 0, 0}, grid.dims(), 0);
        // Pulling corners onto the mesh moves a piece's bounds by up to a voxel diagonal.
        hulls = HullMerger(settings_.max_convex_hulls, 2.0 * input.reach).merge(std::move(hulls));
        tbb::parallel_for(std::size_t{0}, hulls.size(), [&](std::size_t i) {
            ConvexHull limited = limitHullVertices(hulls[i], DecompositionSettings::kMaxHullVertices);
            if (limited.points.size() < hulls[i].points.size() && !limited.isEmpty()) {
                // Fewer corners cut the hull's bulges off; growing it about its centre back to the
                // full hull's volume spreads the difference over both sides of the surface.
                const double grow = std::cbrt(hulls[i].volume / limited.volume);
                for (auto& p : limited.points) p = limited.center + grow * (p - limited.center);
            }
            // The fast builder may leave faces a little off plane; the exact one gives clean faces.
            hulls[i] = buildExactConvexHull(limited.points);
            for (auto& p : hulls[i].points) p = centre + scale * p;
            hulls[i].center = centre + scale * hulls[i].center;
            hulls[i].bounds_min = centre + scale * hulls[i].bounds_min;
            hulls[i].bounds_max = centre + scale * hulls[i].bounds_max;
            hulls[i].volume *= scale * scale * scale;
        });
        std::erase_if(hulls, [](const ConvexHull& hull) { return hull.isEmpty(); });
        return hulls;
    });
}

std::vector<ConvexHull> ConvexDecomposer::split(const Input& input, std::array<int, 3> lo, std::array<int, 3> hi,
                                                std::uint32_t depth) const {
    const VoxelGrid& grid = input.grid;
    // Shrink the box to its solid voxels so that halving splits the solid, not empty space.
    std::array<int, 3> tightLo{hi[0], hi[1], hi[2]}, tightHi{lo[0], lo[1], lo[2]};
    std::uint64_t shares = 0;
    bool any = false;
    for (int k = lo[2]; k < hi[2]; ++k) {
        for (int j = lo[1]; j < hi[1]; ++j) {
            for (int i = lo[0]; i < hi[0]; ++i) {
                if (!grid.occupied(i, j, k)) continue;
                any = true;
                shares += grid.share(i, j, k);
                tightLo = {std::min(tightLo[0], i), std::min(tightLo[1], j), std::min(tightLo[2], k)};
                tightHi = {std::max(tightHi[0], i + 1), std::max(tightHi[1], j + 1), std::max(tightHi[2], k + 1)};
            }
        }
    }
    if (!any) return {};

    // Corners near the surface move onto it, so the hull follows the mesh rather than the voxel
    // staircase; corners on a cut through the solid stay where they are.
    std::vector<Eigen::Vector3d> corners = hullCorners(grid, tightLo, tightHi);
    for (auto& corner : corners) corner = input.tree.nearestPoint(corner, input.reach);
    ConvexHull hull = buildConvexHull(corners);

    // Surface voxels count by their share inside the solid, so that the voxel volume follows the
    // mesh as closely as the hull pulled onto it does.
    const double h = grid.voxelSize();
    const double voxelVolume = std::max(static_cast<double>(shares) / VoxelGrid::kFullShare, 1.0) * h * h * h;
    const double errorPercent = 100.0 * (hull.volume - voxelVolume) / voxelVolume;

    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (tightHi[a] - tightLo[a] > tightHi[axis] - tightLo[axis]) axis = a;
    }
    const int longest = tightHi[axis] - tightLo[axis];
    if (errorPercent <= settings_.minimum_volume_percent_error_allowed || depth >= settings_.max_recursion_depth ||
        longest <= kMinSplitEdge) {
        if (hull.isEmpty()) {
            // Pulled onto a flat patch of surface: the voxels' own hull is the piece.
            hull = buildConvexHull(hullCorners(grid, tightLo, tightHi));
        }
        std::vector<ConvexHull> leaf;
        if (!hull.isEmpty()) leaf.push_back(std::move(hull));
        return leaf;
    }
    const int middle = tightLo[axis] + longest / 2;
    std::array<int, 3> firstHi = tightHi, secondLo = tightLo;
    firstHi[axis] = middle;
    secondLo[axis] = middle;
    std::vector<ConvexHull> first, second;
    tbb::parallel_invoke([&] { first = split(input, tightLo, firstHi, depth + 1); },
                         [&] { second = split(input, secondLo, tightHi, depth + 1); });
    first.insert(first.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
    return first;
}

}  // namespace domain::scene::collision::decomposition
