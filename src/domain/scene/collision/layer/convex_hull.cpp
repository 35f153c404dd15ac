#include "domain/scene/collision/layer/convex_hull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <Eigen/Geometry>
#include <LinearMath/btConvexHullComputer.h>
#include <fmt/core.h>

#include "common/zvk_exception.h"

namespace domain::scene::collision::layer {
namespace {

using Points = std::vector<Eigen::Vector3d>;

struct RawHull {
    Points vertices;
    // Corners of each face, as indices into vertices, counter-clockwise seen from outside.
    std::vector<std::vector<int>> faces;
    // Outward unit normal and offset per face.
    std::vector<Eigen::Vector4d> planes;
    // Amount by which the hull was shrunk; negative when the shrunk hull is empty.
    double shrunk = 0.0;
};

Eigen::Vector4d planeOf(const Points& vertices, const std::vector<int>& face) {
    // Newell's normal stays stable on long thin polygons.
    Eigen::Vector3d normal = Eigen::Vector3d::Zero();
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Eigen::Vector3d& a = vertices[face[i]];
        const Eigen::Vector3d& b = vertices[face[(i + 1) % face.size()]];
        normal += a.cross(b);
        centre += a;
    }
    centre /= static_cast<double>(face.size());
    const double length = normal.norm();
    if (length > 0.0) normal /= length;
    return {normal.x(), normal.y(), normal.z(), -normal.dot(centre)};
}

// Joins two faces across their shared edge u -> v of face f (v -> u in g); empty when the loops share
// more than that edge.
std::vector<int> joinFaces(const std::vector<int>& f, const std::vector<int>& g, int u, int v) {
    const auto fv = std::find(f.begin(), f.end(), v);
    const auto gu = std::find(g.begin(), g.end(), u);
    std::vector<int> fromV(fv, f.end());
    fromV.insert(fromV.end(), f.begin(), fv);  // v ... u
    std::vector<int> fromU(gu, g.end());
    fromU.insert(fromU.end(), g.begin(), gu);  // u ... v
    std::vector<int> joined = fromV;
    joined.insert(joined.end(), fromU.begin() + 1, fromU.end() - 1);
    std::vector<int> sorted = joined;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return {};
    return joined;
}

bool withinPlane(const Points& vertices, const std::vector<int>& face, const Eigen::Vector4d& plane, double distance) {
    for (int corner : face)
        if (std::abs(plane.head<3>().dot(vertices[corner]) + plane.w()) > distance) return false;
    return true;
}

// Float input turns flat faces into slightly bent pairs of triangles; neighbours that are flat up to
// rounding become one polygon again.
void mergeFlatNeighbours(RawHull& hull) {
    Eigen::AlignedBox3d box;
    for (const auto& v : hull.vertices) box.extend(v);
    const double distance = 1e-5 * std::max(box.sizes().maxCoeff(), 1e-30);
    const auto key = [](int u, int v) { return (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint32_t>(v); };
    std::unordered_map<std::uint64_t, std::size_t> edges;
    for (std::size_t f = 0; f < hull.faces.size(); ++f)
        for (std::size_t i = 0; i < hull.faces[f].size(); ++i)
            edges[key(hull.faces[f][i], hull.faces[f][(i + 1) % hull.faces[f].size()])] = f;
    std::vector<bool> alive(hull.faces.size(), true);
    for (std::size_t f = 0; f < hull.faces.size(); ++f) {
        for (std::size_t i = 0; i < hull.faces[f].size(); ++i) {
            const int u = hull.faces[f][i];
            const int v = hull.faces[f][(i + 1) % hull.faces[f].size()];
            const auto other = edges.find(key(v, u));
            if (other == edges.end() || other->second == f || !alive[other->second]) continue;
            const std::size_t g = other->second;
            if (hull.planes[f].head<3>().dot(hull.planes[g].head<3>()) < 0.99999 ||
                !withinPlane(hull.vertices, hull.faces[g], hull.planes[f], distance) ||
                !withinPlane(hull.vertices, hull.faces[f], hull.planes[g], distance))
                continue;
            std::vector<int> joined = joinFaces(hull.faces[f], hull.faces[g], u, v);
            if (joined.empty()) continue;
            for (std::size_t k = 0; k < joined.size(); ++k) edges[key(joined[k], joined[(k + 1) % joined.size()])] = f;
            hull.planes[f] = planeOf(hull.vertices, joined);
            hull.faces[f] = std::move(joined);
            alive[g] = false;
            i = static_cast<std::size_t>(-1);  // look at the grown face's edges again
        }
    }
    std::size_t kept = 0;
    for (std::size_t f = 0; f < hull.faces.size(); ++f) {
        if (!alive[f]) continue;
        if (kept != f) {
            hull.faces[kept] = std::move(hull.faces[f]);
            hull.planes[kept] = hull.planes[f];
        }
        ++kept;
    }
    hull.faces.resize(kept);
    hull.planes.resize(kept);
}

RawHull computeHull(const Points& points, double shrink = 0.0, bool mergeFlat = false) {
    btConvexHullComputer computer;
    RawHull hull;
    hull.shrunk = computer.compute(points.front().data(), static_cast<int>(sizeof(Eigen::Vector3d)),
                                   static_cast<int>(points.size()), shrink, 0.0);
    for (int i = 0; i < computer.vertices.size(); ++i) {
        // The computer works on quantised coordinates; unshrunk vertices are exact input points.
        const btVector3& v = computer.vertices[i];
        const int original = computer.original_vertex_index[i];
        if (shrink == 0.0 && original >= 0 && original < static_cast<int>(points.size()))
            hull.vertices.push_back(points[original]);
        else
            hull.vertices.emplace_back(v.x(), v.y(), v.z());
    }
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const auto& v : hull.vertices) centre += v;
    if (!hull.vertices.empty()) centre /= static_cast<double>(hull.vertices.size());
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* edge = start;
        std::vector<int> face;
        do {
            face.push_back(edge->getSourceVertex());
            edge = edge->getNextEdgeOfFace();
        } while (edge != start && face.size() <= hull.vertices.size());
        if (face.size() < 3) continue;
        Eigen::Vector4d plane = planeOf(hull.vertices, face);
        if (plane.head<3>().dot(centre) + plane.w() > 0.0) {
            std::reverse(face.begin(), face.end());
            plane = planeOf(hull.vertices, face);
        }
        hull.faces.push_back(std::move(face));
        hull.planes.push_back(plane);
    }
    if (mergeFlat) mergeFlatNeighbours(hull);
    return hull;
}

double outsideDistance(const std::vector<Eigen::Vector4d>& planes, const Eigen::Vector3d& point, std::size_t* face) {
    double best = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const double d = planes[i].head<3>().dot(point) + planes[i].w();
        if (d > best) {
            best = d;
            *face = i;
        }
    }
    return best;
}

// Four hull vertices that span the largest simplex found greedily.
std::vector<int> initialSimplex(const Points& vertices) {
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const auto& v : vertices) centre += v;
    centre /= static_cast<double>(vertices.size());
    auto farthest = [&](auto&& measure) {
        int best = 0;
        double bestValue = -1.0;
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
            const double value = measure(vertices[i]);
            if (value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        return best;
    };
    const int a = farthest([&](const Eigen::Vector3d& v) { return (v - centre).squaredNorm(); });
    const int b = farthest([&](const Eigen::Vector3d& v) { return (v - vertices[a]).squaredNorm(); });
    const Eigen::Vector3d ab = vertices[b] - vertices[a];
    const int c = farthest([&](const Eigen::Vector3d& v) { return ab.cross(v - vertices[a]).squaredNorm(); });
    const Eigen::Vector3d n = ab.cross(vertices[c] - vertices[a]);
    const int d = farthest([&](const Eigen::Vector3d& v) { return std::abs(n.dot(v - vertices[a])); });
    return {a, b, c, d};
}

// Grows a hull from a simplex by adding, per face, the farthest vertex more than tolerance outside,
// until every vertex lies within tolerance of the hull or the vertex limit is reached.
Points selectVertices(const Points& candidates, double tolerance) {
    std::vector<int> selected = initialSimplex(candidates);
    std::vector<bool> taken(candidates.size(), false);
    for (int i : selected) taken[i] = true;
    Points chosen;
    for (int i : selected) chosen.push_back(candidates[i]);
    // The hull only grows, so a point once within tolerance of it stays so.
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i)
        if (!taken[i]) open.push_back(i);
    while (true) {
        const RawHull hull = computeHull(chosen);
        std::vector<std::pair<double, int>> bestPerFace(hull.planes.size(), {tolerance, -1});
        std::size_t stillOpen = 0;
        for (int i : open) {
            if (taken[i]) continue;
            std::size_t face = 0;
            const double d = outsideDistance(hull.planes, candidates[i], &face);
            if (d <= tolerance) continue;
            open[stillOpen++] = i;
            if (d > bestPerFace[face].first) bestPerFace[face] = {d, i};
        }
        open.resize(stillOpen);
        std::vector<std::pair<double, int>> additions;
        for (const auto& best : bestPerFace) {
            if (best.second >= 0 && !taken[best.second]) {
                taken[best.second] = true;
                additions.push_back(best);
            }
        }
        if (additions.empty() || chosen.size() >= ConvexHull::max_vertices) break;
        std::sort(additions.begin(), additions.end(), std::greater<>());
        for (const auto& [distance, index] : additions) {
            if (chosen.size() >= ConvexHull::max_vertices) break;
            chosen.push_back(candidates[index]);
        }
    }
    return chosen;
}

void checkPoints(const std::vector<Eigen::Vector3f>& points) {
    if (points.size() < 4)
        throw common::ZvkException(fmt::format("Convex hull needs at least 4 points, got {}", points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!points[i].allFinite()) throw common::ZvkException(fmt::format("Convex hull point {} is not finite", i));
}

// Largest radius by which the hull can be rounded so that no corner moves in by more than the allowed
// error. The distance of a corner to its nearest shrunk vertex bounds its distance to the shrunk hull.
double roundingRadius(const Points& vertices, const Points& corePoints, double radius) {
    double error = 0.0;
    for (const auto& v : vertices) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& w : corePoints) nearest = std::min(nearest, (v - w).norm());
        error = std::max(error, nearest - radius);
    }
    return error;
}

}  // namespace

ConvexHull buildConvexHull(const std::vector<Eigen::Vector3f>& input, const HullSettings& settings) {
    checkPoints(input);
    if (!(settings.tolerance >= 0.0f) || !(settings.max_convex_radius >= 0.0f) ||
        !(settings.max_error_convex_radius >= 0.0f))
        throw common::ZvkException("Convex hull tolerance and radii must be zero or positive");

    Points points;
    points.reserve(input.size());
    Eigen::AlignedBox3d box;
    for (const auto& p : input) {
        points.push_back(p.cast<double>());
        box.extend(points.back());
    }
    const double extent = box.sizes().maxCoeff();
    const RawHull full = computeHull(points);
    const Points candidates = full.vertices;
    if (candidates.size() < 4 || full.faces.size() < 4)
        throw common::ZvkException("Convex hull points span no volume (they lie on one plane, line or point)");

    const RawHull hull = computeHull(selectVertices(candidates, settings.tolerance), 0.0, true);

    ConvexHull result;
    double volume6 = 0.0;
    Eigen::Vector3d moment = Eigen::Vector3d::Zero();
    const Eigen::Vector3d& origin = hull.vertices.front();
    for (const auto& face : hull.faces) {
        for (std::size_t i = 1; i + 1 < face.size(); ++i) {
            const Eigen::Vector3d& a = hull.vertices[face[0]];
            const Eigen::Vector3d& b = hull.vertices[face[i]];
            const Eigen::Vector3d& c = hull.vertices[face[i + 1]];
            const double v = (a - origin).dot((b - origin).cross(c - origin));
            volume6 += v;
            moment += v * (origin + a + b + c) / 4.0;
        }
    }
    if (!(volume6 / 6.0 > 1e-9 * extent * extent * extent))
        throw common::ZvkException("Convex hull points span no volume (they lie on one plane, line or point)");
    const Eigen::Vector3d centre = moment / volume6;

    for (const auto& v : hull.vertices) result.points.push_back(v.cast<float>());
    for (std::size_t f = 0; f < hull.faces.size(); ++f) {
        result.faces.push_back(
            {static_cast<std::uint16_t>(result.face_indices.size()), static_cast<std::uint16_t>(hull.faces[f].size())});
        for (int corner : hull.faces[f]) result.face_indices.push_back(static_cast<std::uint8_t>(corner));
        result.planes.push_back(hull.planes[f].cast<float>());
    }
    result.center_of_mass = centre.cast<float>();
    result.volume = static_cast<float>(volume6 / 6.0);

    // The rounded shape stays inside the hull: the core is the hull shrunk by the radius, so faces
    // keep their place and only edges and corners are rounded off.
    double innerRadius = std::numeric_limits<double>::infinity();
    for (const auto& plane : hull.planes)
        innerRadius = std::min(innerRadius, -(plane.head<3>().dot(centre) + plane.w()));
    double radius = std::min<double>(settings.max_convex_radius, 0.5 * innerRadius);
    Points core = hull.vertices;
    bool rounded = false;
    for (int attempt = 0; attempt < 4 && radius > 1e-6; ++attempt) {
        const RawHull shrunk = computeHull(hull.vertices, radius);
        if (shrunk.shrunk <= 0.0 || shrunk.vertices.size() < 4) {
            radius *= 0.5;
            continue;
        }
        radius = shrunk.shrunk;
        const double error = roundingRadius(hull.vertices, shrunk.vertices, radius);
        if (error <= settings.max_error_convex_radius * 1.0001) {
            core = shrunk.vertices;
            rounded = true;
            break;
        }
        radius *= 0.999 * settings.max_error_convex_radius / error;
    }
    if (!rounded) {
        radius = 0.0;
        core = hull.vertices;
    }
    result.convex_radius = static_cast<float>(radius);
    for (const auto& v : core) result.core_points.push_back(v.cast<float>());
    return result;
}

}  // namespace domain::scene::collision::layer
