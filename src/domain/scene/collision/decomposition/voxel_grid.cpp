#include "domain/scene/collision/decomposition/voxel_grid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <utility>

#include <Eigen/Geometry>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/parallel_sort.h>

#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "domain/scene/collision/decomposition/triangle_tree.h"

namespace domain::scene::collision::decomposition {
namespace {

// The thinnest axis of the box counts as at least this fraction of the longest one, so that a
// thin mesh does not turn the resolution into a grid of billions of voxels.
constexpr double kMinRelativeExtent = 0.01;
// Touching counts as overlapping: a triangle lying on a voxel face marks the voxel.
constexpr double kOverlapSlack = 1e-9;

// Separating-axis test of a triangle against the voxel cube of half size 0.5 around the origin;
// the triangle is given relative to the cube's centre, in voxel units.
bool triangleTouchesVoxel(const Eigen::Vector3d& v0, const Eigen::Vector3d& v1, const Eigen::Vector3d& v2) {
    constexpr double h = 0.5 + kOverlapSlack;
    for (int axis = 0; axis < 3; ++axis) {
        const double lo = std::min({v0[axis], v1[axis], v2[axis]});
        const double hi = std::max({v0[axis], v1[axis], v2[axis]});
        if (lo > h || hi < -h) return false;
    }
    const Eigen::Vector3d e[3] = {v1 - v0, v2 - v1, v0 - v2};
    const Eigen::Vector3d normal = e[0].cross(e[1]);
    if (std::abs(normal.dot(v0)) > h * normal.cwiseAbs().sum()) return false;
    for (const auto& edge : e) {
        for (int axis = 0; axis < 3; ++axis) {
            Eigen::Vector3d unit = Eigen::Vector3d::Zero();
            unit[axis] = 1.0;
            const Eigen::Vector3d a = edge.cross(unit);
            if (a.squaredNorm() == 0.0) continue;
            const double p0 = a.dot(v0), p1 = a.dot(v1), p2 = a.dot(v2);
            const double r = h * a.cwiseAbs().sum();
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
        }
    }
    return true;
}

// Whether a 2D point lies in a counter-clockwise triangle; points on an edge belong to exactly one
// of two triangles that share the edge from opposite sides, so no crossing is counted twice.
bool insideTriangle2d(const Eigen::Vector2d& x, const Eigen::Vector2d (&p)[3]) {
    for (int i = 0; i < 3; ++i) {
        const Eigen::Vector2d d = p[(i + 1) % 3] - p[i];
        const Eigen::Vector2d r = x - p[i];
        const double w = d.x() * r.y() - d.y() * r.x();
        if (w < 0.0) return false;
        if (w == 0.0 && !(d.y() < 0.0 || (d.y() == 0.0 && d.x() > 0.0))) return false;
    }
    return true;
}

}  // namespace

VoxelGrid VoxelGrid::build(const TriangleSoup& soup, const TriangleTree& tree, std::uint32_t resolution,
                           FillMode fill) {
    const auto [lo, hi] = soup.bounds();
    const Eigen::Vector3d extent = hi - lo;
    // Relative to the longest edge so that neither tiny nor huge meshes underflow or overflow.
    const double longest = extent.maxCoeff();
    const Eigen::Vector3d counted = (extent / longest).cwiseMax(kMinRelativeExtent);
    VoxelGrid grid;
    grid.voxelSize_ = longest * std::cbrt(counted.prod() / static_cast<double>(resolution));
    for (int axis = 0; axis < 3; ++axis) {
        const int inner = std::max(1, static_cast<int>(std::ceil(extent[axis] / grid.voxelSize_)));
        grid.dims_[axis] = inner + 2;
        // Centre the mesh in its voxels so that the padding layers stay empty on both sides.
        grid.origin_[axis] = lo[axis] - grid.voxelSize_ * (1.0 + 0.5 * (inner - extent[axis] / grid.voxelSize_));
    }
    grid.cells_.assign(static_cast<std::size_t>(grid.dims_[0]) * grid.dims_[1] * grid.dims_[2], Cell::Empty);
    grid.markSurface(soup);
    switch (fill) {
        case FillMode::FloodFill:
            grid.floodFill();
            break;
        case FillMode::SurfaceOnly:
            break;
        case FillMode::RayCast:
            grid.rayCastFill(soup);
            break;
    }
    grid.estimateSurfaceShares(tree);
    return grid;
}

void VoxelGrid::markSurface(const TriangleSoup& soup) {
    const double inv = 1.0 / voxelSize_;
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, soup.triangles.size(), 64),
        [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t t = range.begin(); t != range.end(); ++t) {
                const auto& tri = soup.triangles[t];
                Eigen::Vector3d v[3];
                for (int c = 0; c < 3; ++c) v[c] = (soup.points[tri[c]] - origin_) * inv;
                std::array<int, 3> from{}, to{};
                for (int axis = 0; axis < 3; ++axis) {
                    const double lo = std::min({v[0][axis], v[1][axis], v[2][axis]});
                    const double hi = std::max({v[0][axis], v[1][axis], v[2][axis]});
                    from[axis] = std::clamp(static_cast<int>(std::floor(lo - kOverlapSlack)), 0, dims_[axis] - 1);
                    to[axis] = std::clamp(static_cast<int>(std::floor(hi + kOverlapSlack)), 0, dims_[axis] - 1);
                }
                for (int k = from[2]; k <= to[2]; ++k) {
                    for (int j = from[1]; j <= to[1]; ++j) {
                        for (int i = from[0]; i <= to[0]; ++i) {
                            const Eigen::Vector3d centre(i + 0.5, j + 0.5, k + 0.5);
                            if (triangleTouchesVoxel(v[0] - centre, v[1] - centre, v[2] - centre)) {
                                // Several triangles may mark one voxel; they all write the same value.
                                std::atomic_ref<Cell>(cells_[index(i, j, k)])
                                    .store(Cell::Surface, std::memory_order_relaxed);
                            }
                        }
                    }
                }
            }
        });
}

void VoxelGrid::floodFill() {
    // Breadth first: the queue holds a front of voxels, about a layer of the grid, where a depth-
    // first stack could grow to the whole grid.
    std::deque<std::size_t> front;
    for (int k = 0; k < dims_[2]; ++k) {
        for (int j = 0; j < dims_[1]; ++j) {
            for (int i = 0; i < dims_[0]; ++i) {
                // The padding layers are outside; every empty voxel they reach is outside too.
                const bool border =
                    i == 0 || j == 0 || k == 0 || i == dims_[0] - 1 || j == dims_[1] - 1 || k == dims_[2] - 1;
                const std::size_t n = index(i, j, k);
                if (border && cells_[n] == Cell::Empty) {
                    cells_[n] = Cell::Outside;
                    front.push_back(n);
                }
            }
        }
    }
    const std::size_t strideY = static_cast<std::size_t>(dims_[0]);
    const std::size_t strideZ = strideY * dims_[1];
    while (!front.empty()) {
        const std::size_t n = front.front();
        front.pop_front();
        const auto i = static_cast<int>(n % strideY);
        const auto j = static_cast<int>(n / strideY % dims_[1]);
        const auto k = static_cast<int>(n / strideZ);
        auto visit = [&](bool inside, std::size_t m) {
            if (inside && cells_[m] == Cell::Empty) {
                cells_[m] = Cell::Outside;
                front.push_back(m);
            }
        };
        visit(i > 0, n - 1);
        visit(i + 1 < dims_[0], n + 1);
        visit(j > 0, n - strideY);
        visit(j + 1 < dims_[1], n + strideY);
        visit(k > 0, n - strideZ);
        visit(k + 1 < dims_[2], n + strideZ);
    }
    for (Cell& cell : cells_) {
        if (cell == Cell::Empty) cell = Cell::Inside;
    }
}

void VoxelGrid::rayCastFill(const TriangleSoup& soup) {
    std::vector<std::uint8_t> votes(cells_.size(), 0);
    const double inv = 1.0 / voxelSize_;
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3;
        const int v = (a + 2) % 3;
        // Every crossing of a ray through the centres of a column of voxels along axis a.
        std::vector<std::pair<std::size_t, double>> crossings;
        for (const auto& tri : soup.triangles) {
            Eigen::Vector3d q[3];
            for (int c = 0; c < 3; ++c) q[c] = (soup.points[tri[c]] - origin_) * inv;
            const Eigen::Vector3d normal = (q[1] - q[0]).cross(q[2] - q[0]);
            if (normal[a] == 0.0) continue;
            Eigen::Vector2d p[3] = {{q[0][u], q[0][v]}, {q[1][u], q[1][v]}, {q[2][u], q[2][v]}};
            if (normal[a] < 0.0) std::swap(p[1], p[2]);
            const double uLo = std::min({p[0].x(), p[1].x(), p[2].x()});
            const double uHi = std::max({p[0].x(), p[1].x(), p[2].x()});
            const double vLo = std::min({p[0].y(), p[1].y(), p[2].y()});
            const double vHi = std::max({p[0].y(), p[1].y(), p[2].y()});
            const int iuFrom = std::max(0, static_cast<int>(std::ceil(uLo - 0.5)));
            const int iuTo = std::min(dims_[u] - 1, static_cast<int>(std::floor(uHi - 0.5)));
            const int ivFrom = std::max(0, static_cast<int>(std::ceil(vLo - 0.5)));
            const int ivTo = std::min(dims_[v] - 1, static_cast<int>(std::floor(vHi - 0.5)));
            for (int iv = ivFrom; iv <= ivTo; ++iv) {
                for (int iu = iuFrom; iu <= iuTo; ++iu) {
                    const Eigen::Vector2d x(iu + 0.5, iv + 0.5);
                    if (!insideTriangle2d(x, p)) continue;
                    const double t =
                        q[0][a] - (normal[u] * (x.x() - q[0][u]) + normal[v] * (x.y() - q[0][v])) / normal[a];
                    crossings.emplace_back(static_cast<std::size_t>(iv) * dims_[u] + iu, t);
                }
            }
        }
        tbb::parallel_sort(crossings.begin(), crossings.end());
        for (std::size_t first = 0; first < crossings.size();) {
            std::size_t last = first;
            while (last < crossings.size() && crossings[last].first == crossings[first].first) ++last;
            const int iu = static_cast<int>(crossings[first].first % dims_[u]);
            const int iv = static_cast<int>(crossings[first].first / dims_[u]);
            // Voxel centres between an odd crossing and the next one are inside.
            for (std::size_t c = first; c + 1 < last; c += 2) {
                const int from = std::max(0, static_cast<int>(std::ceil(crossings[c].second - 0.5)));
                const int to = std::min(dims_[a] - 1, static_cast<int>(std::floor(crossings[c + 1].second - 0.5)));
                for (int ia = from; ia <= to; ++ia) {
                    std::array<int, 3> ijk{};
                    ijk[a] = ia;
                    ijk[u] = iu;
                    ijk[v] = iv;
                    ++votes[index(ijk[0], ijk[1], ijk[2])];
                }
            }
            first = last;
        }
    }
    // A majority of the three axes decides, which forgives a ray slipping through a small hole.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i] == Cell::Empty && votes[i] >= 2) cells_[i] = Cell::Inside;
    }
}

void VoxelGrid::estimateSurfaceShares(const TriangleTree& tree) {
    surfaceShare_.assign(cells_.size(), 0);
    const double reach = 2.0 * voxelSize_;
    tbb::parallel_for(0, dims_[2], [&](int k) {
        for (int j = 0; j < dims_[1]; ++j) {
            for (int i = 0; i < dims_[0]; ++i) {
                const std::size_t n = index(i, j, k);
                if (cells_[n] != Cell::Surface) continue;
                // The side of the surface that faces away from the solid: toward the neighbours
                // that are not part of it.
                Eigen::Vector3d away = Eigen::Vector3d::Zero();
                const std::array<int, 3> ijk{i, j, k};
                for (int axis = 0; axis < 3; ++axis) {
                    for (int step : {-1, 1}) {
                        std::array<int, 3> m = ijk;
                        m[axis] += step;
                        if (m[axis] < 0 || m[axis] >= dims_[axis]) continue;
                        const Cell neighbour = cells_[index(m[0], m[1], m[2])];
                        if (neighbour == Cell::Empty || neighbour == Cell::Outside) away[axis] += step;
                    }
                }
                if (away.isZero()) {
                    surfaceShare_[n] = static_cast<std::uint8_t>(kFullShare);
                    continue;
                }
                // A plane through the nearest surface point, facing away, splits the voxel; the
                // share behind it is about one half minus the centre's signed distance in voxels.
                const Eigen::Vector3d centre = corner(i, j, k) + Eigen::Vector3d::Constant(0.5 * voxelSize_);
                const Eigen::Vector3d nearest = tree.nearestPoint(centre, reach);
                const double distance = (centre - nearest).norm();
                const double side = (centre - nearest).dot(away) >= 0.0 ? 1.0 : -1.0;
                const double share = std::clamp(0.5 - side * distance / voxelSize_, 0.0, 1.0);
                surfaceShare_[n] = static_cast<std::uint8_t>(std::lround(share * kFullShare));
            }
        }
    });
}

}  // namespace domain::scene::collision::decomposition
