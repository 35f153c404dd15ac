#include "domain/scene/collision/decomposition/convex_hull.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/Geometry>
#include <LinearMath/btConvexHullComputer.h>

namespace domain::scene::collision::decomposition {
namespace {

// Corners closer than this fraction of the hull's size to the plane of a face count as on it.
constexpr double kRelativePlaneTolerance = 1e-9;

void updateBounds(ConvexHull& hull) {
    hull.bounds_min = Eigen::Vector3d::Constant(std::numeric_limits<double>::max());
    hull.bounds_max = Eigen::Vector3d::Constant(std::numeric_limits<double>::lowest());
    for (const auto& p : hull.points) {
        hull.bounds_min = hull.bounds_min.cwiseMin(p);
        hull.bounds_max = hull.bounds_max.cwiseMax(p);
    }
}

// Orients every triangle away from an inner point and sums volume and centre of mass over the
// tetrahedra that the triangles span with it.
void finishHull(ConvexHull& hull) {
    Eigen::Vector3d inner = Eigen::Vector3d::Zero();
    for (const auto& p : hull.points) inner += p;
    inner /= static_cast<double>(hull.points.size());

    double volume = 0.0;
    Eigen::Vector3d moment = Eigen::Vector3d::Zero();
    for (auto& t : hull.triangles) {
        const Eigen::Vector3d a = hull.points[t[0]] - inner;
        const Eigen::Vector3d b = hull.points[t[1]] - inner;
        const Eigen::Vector3d c = hull.points[t[2]] - inner;
        double six = a.dot(b.cross(c));
        if (six < 0.0) {
            std::swap(t[1], t[2]);
            six = -six;
        }
        volume += six / 6.0;
        moment += (six / 6.0) * (a + b + c) / 4.0;
    }
    hull.volume = volume;
    hull.center = volume > 0.0 ? Eigen::Vector3d(inner + moment / volume) : inner;
    if (!(volume > 0.0)) {
        hull.volume = 0.0;
    }
}

// Indices of four points spanning a tetrahedron of the largest extent found greedily: a point far
// from the centre, the point farthest from it, the point farthest from their line and the point
// farthest from their plane. Returns false when the points span no volume.
bool findInitialTetrahedron(std::span<const Eigen::Vector3d> pts, double tolerance, std::array<std::size_t, 4>& out) {
    const std::size_t n = pts.size();
    if (n < 4) return false;
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const auto& p : pts) centre += p;
    centre /= static_cast<double>(n);
    std::size_t a = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((pts[i] - centre).squaredNorm() > (pts[a] - centre).squaredNorm()) a = i;
    }
    std::size_t b = a;
    for (std::size_t i = 0; i < n; ++i) {
        if ((pts[i] - pts[a]).squaredNorm() > (pts[b] - pts[a]).squaredNorm()) b = i;
    }
    if ((pts[b] - pts[a]).norm() <= tolerance) return false;
    const Eigen::Vector3d ab = (pts[b] - pts[a]).normalized();
    std::size_t c = a;
    double best = -1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = (pts[i] - pts[a]).cross(ab).squaredNorm();
        if (d > best) {
            best = d;
            c = i;
        }
    }
    if (std::sqrt(best) <= tolerance) return false;
    const Eigen::Vector3d normal = (pts[b] - pts[a]).cross(pts[c] - pts[a]).normalized();
    std::size_t d = a;
    best = -1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dist = std::abs((pts[i] - pts[a]).dot(normal));
        if (dist > best) {
            best = dist;
            d = i;
        }
    }
    if (best <= tolerance) return false;
    out = {a, b, c, d};
    return true;
}

}  // namespace

ConvexHull buildExactConvexHull(std::span<const Eigen::Vector3d> points) {
    Eigen::Vector3d lo = Eigen::Vector3d::Constant(std::numeric_limits<double>::max());
    Eigen::Vector3d hi = Eigen::Vector3d::Constant(std::numeric_limits<double>::lowest());
    for (const auto& p : points) {
        lo = lo.cwiseMin(p);
        hi = hi.cwiseMax(p);
    }
    const double tolerance = kRelativePlaneTolerance * (hi - lo).norm();
    std::array<std::size_t, 4> start{};
    if (!findInitialTetrahedron(points, tolerance, start)) return ConvexHull{};

    struct Face {
        std::array<std::uint32_t, 3> v;
        Eigen::Vector3d normal;
        double offset;
    };
    const Eigen::Vector3d inner = (points[start[0]] + points[start[1]] + points[start[2]] + points[start[3]]) / 4.0;
    auto makeFace = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Eigen::Vector3d n = (points[b] - points[a]).cross(points[c] - points[a]).normalized();
        if (n.dot(points[a] - inner) < 0.0) {
            std::swap(b, c);
            n = -n;
        }
        return Face{{a, b, c}, n, -n.dot(points[a])};
    };
    const auto s = [&](int i) { return static_cast<std::uint32_t>(start[i]); };
    std::vector<Face> faces{makeFace(s(0), s(1), s(2)), makeFace(s(0), s(1), s(3)), makeFace(s(0), s(2), s(3)),
                            makeFace(s(1), s(2), s(3))};
    // Beneath-beyond insertion: the faces a point sees are replaced by a cone from their horizon.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Eigen::Vector3d& p = points[i];
        std::vector<Face> kept;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> seenEdges;
        for (const auto& f : faces) {
            if (f.normal.dot(p) + f.offset > tolerance) {
                for (int e = 0; e < 3; ++e) seenEdges.emplace_back(f.v[e], f.v[(e + 1) % 3]);
            } else {
                kept.push_back(f);
            }
        }
        if (seenEdges.empty()) continue;
        std::sort(seenEdges.begin(), seenEdges.end());
        for (const auto& [u, v] : seenEdges) {
            // An edge is on the horizon when the face on its other side stays.
            if (std::binary_search(seenEdges.begin(), seenEdges.end(), std::make_pair(v, u))) continue;
            const Eigen::Vector3d n = (points[v] - points[u]).cross(p - points[u]).normalized();
            kept.push_back(Face{{u, v, static_cast<std::uint32_t>(i)}, n, -n.dot(p)});
        }
        faces = std::move(kept);
    }

    // Keep only the points that ended up as corners, renumbered in input order.
    std::vector<std::int64_t> renumber(points.size(), -1);
    for (const auto& f : faces) {
        for (std::uint32_t v : f.v) renumber[v] = 0;
    }
    ConvexHull hull;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (renumber[i] < 0) continue;
        renumber[i] = static_cast<std::int64_t>(hull.points.size());
        hull.points.push_back(points[i]);
    }
    for (const auto& f : faces) {
        hull.triangles.push_back({static_cast<std::uint32_t>(renumber[f.v[0]]),
                                  static_cast<std::uint32_t>(renumber[f.v[1]]),
                                  static_cast<std::uint32_t>(renumber[f.v[2]])});
    }
    updateBounds(hull);
    finishHull(hull);
    return hull.isEmpty() ? ConvexHull{} : hull;
}

ConvexHull buildConvexHull(std::span<const Eigen::Vector3d> points) {
    ConvexHull hull;
    if (points.size() < 4) {
        return hull;
    }
    // Relative coordinates keep the builder's integer snapping away from large offsets.
    Eigen::Vector3d lo = points[0];
    Eigen::Vector3d hi = points[0];
    for (const auto& p : points) {
        lo = lo.cwiseMin(p);
        hi = hi.cwiseMax(p);
    }
    const Eigen::Vector3d mid = 0.5 * (lo + hi);
    std::vector<double> coords;
    coords.reserve(points.size() * 3);
    for (const auto& p : points) {
        const Eigen::Vector3d q = p - mid;
        coords.insert(coords.end(), {q.x(), q.y(), q.z()});
    }

    btConvexHullComputer computer;
    computer.compute(coords.data(), 3 * static_cast<int>(sizeof(double)), static_cast<int>(points.size()), 0.0, 0.0);
    const int vertexCount = computer.vertices.size();
    if (vertexCount < 4 || computer.faces.size() < 4) {
        return hull;
    }
    hull.points.reserve(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        hull.points.push_back(points[computer.original_vertex_index[i]]);
    }
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const auto root = static_cast<std::uint32_t>(first->getSourceVertex());
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        // Faces are planar polygons; a fan from their first corner triangulates them.
        while (edge->getTargetVertex() != static_cast<int>(root)) {
            hull.triangles.push_back({root, static_cast<std::uint32_t>(edge->getSourceVertex()),
                                      static_cast<std::uint32_t>(edge->getTargetVertex())});
            edge = edge->getNextEdgeOfFace();
        }
    }
    updateBounds(hull);
    finishHull(hull);
    if (hull.isEmpty()) {
        return ConvexHull{};
    }
    return hull;
}

ConvexHull limitHullVertices(const ConvexHull& hull, std::size_t maxVertices) {
    if (hull.points.size() <= maxVertices || maxVertices < 4 || hull.isEmpty()) {
        return hull;
    }
    const auto& pts = hull.points;
    const std::size_t n = pts.size();
    std::vector<bool> taken(n, false);
    std::vector<Eigen::Vector3d> chosen;
    chosen.reserve(maxVertices);
    auto take = [&](std::size_t i) {
        taken[i] = true;
        chosen.push_back(pts[i]);
    };

    std::array<std::size_t, 4> start{};
    const double size = (hull.bounds_max - hull.bounds_min).norm();
    if (!findInitialTetrahedron(pts, kRelativePlaneTolerance * size, start)) return hull;
    for (std::size_t i : start) take(i);

    ConvexHull current = buildExactConvexHull(chosen);
    // Add the corner farthest outside the current hull until the budget is spent.
    while (chosen.size() < maxVertices && !current.isEmpty()) {
        std::vector<Eigen::Vector4d> planes;
        planes.reserve(current.triangles.size());
        for (const auto& t : current.triangles) {
            const Eigen::Vector3d& p0 = current.points[t[0]];
            Eigen::Vector3d nrm = (current.points[t[1]] - p0).cross(current.points[t[2]] - p0);
            const double len = nrm.norm();
            if (len <= 0.0) continue;
            nrm /= len;
            planes.emplace_back(nrm.x(), nrm.y(), nrm.z(), -nrm.dot(p0));
        }
        std::size_t farthest = n;
        double farthestDistance = kRelativePlaneTolerance * size;
        for (std::size_t i = 0; i < n; ++i) {
            if (taken[i]) continue;
            double outside = std::numeric_limits<double>::lowest();
            for (const auto& pl : planes) {
                outside = std::max(outside, pl.head<3>().dot(pts[i]) + pl.w());
            }
            if (outside > farthestDistance) {
                farthestDistance = outside;
                farthest = i;
            }
        }
        if (farthest == n) break;
        take(farthest);
        current = buildExactConvexHull(chosen);
    }
    return current.isEmpty() ? hull : current;
}

}  // namespace domain::scene::collision::decomposition
