#include "domain/scene/collision/decomposition/triangle_soup.h"

#include <cmath>

#include <Eigen/Geometry>
#include <fmt/format.h>

#include "domain/scene/collision/decomposition/refuse.h"

namespace domain::scene::collision::decomposition {
namespace {

// Triangles smaller than this fraction of the squared bounding-box diagonal count as points.
constexpr double kRelativeAreaTolerance = 1e-12;

}  // namespace

std::pair<Eigen::Vector3d, Eigen::Vector3d> TriangleSoup::bounds() const {
    Eigen::Vector3d lo = Eigen::Vector3d::Constant(INFINITY);
    Eigen::Vector3d hi = Eigen::Vector3d::Constant(-INFINITY);
    for (const auto& tri : triangles) {
        for (std::uint32_t index : tri) {
            lo = lo.cwiseMin(points[index]);
            hi = hi.cwiseMax(points[index]);
        }
    }
    return {lo, hi};
}

TriangleSoup TriangleSoup::fromArrays(std::span<const double> xyz, std::span<const std::uint32_t> indices) {
    if (xyz.size() % 3 != 0) {
        refuse(fmt::format("Convex decomposition: {} coordinates do not make whole points", xyz.size()));
    }
    if (xyz.empty()) {
        refuse("Convex decomposition: the mesh has no vertices");
    }
    if (indices.size() < 3) {
        refuse("Convex decomposition: the mesh has no triangles");
    }
    TriangleSoup soup;
    const std::size_t pointCount = xyz.size() / 3;
    soup.points.reserve(pointCount);
    for (std::size_t i = 0; i < pointCount; ++i) {
        const Eigen::Vector3d p(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        if (!p.allFinite()) {
            refuse(fmt::format("Convex decomposition: vertex {} has a coordinate that is not finite", i));
        }
        soup.points.push_back(p);
    }
    const std::size_t triangleCount = indices.size() / 3;
    soup.triangles.reserve(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        std::array<std::uint32_t, 3> tri{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
        for (std::uint32_t index : tri) {
            if (index >= pointCount) {
                refuse(fmt::format("Convex decomposition: triangle {} refers to vertex {} but the mesh has {} vertices",
                                   t, index, pointCount));
            }
        }
        soup.triangles.push_back(tri);
    }

    const auto [lo, hi] = soup.bounds();
    if (!(hi - lo).allFinite()) {
        refuse("Convex decomposition: the mesh is too large, its extent is not a finite number");
    }
    // Scaled by the longest edge, so that the area tests neither underflow nor overflow.
    const double longest = (hi - lo).maxCoeff();
    if (!(longest > 0.0)) {
        refuse("Convex decomposition: the mesh is degenerate, none of its triangles has an area");
    }
    const double diagonal2 = ((hi - lo) / longest).squaredNorm();
    auto unit = [&](std::uint32_t index) -> Eigen::Vector3d { return (soup.points[index] - lo) / longest; };
    bool anyArea = false;
    Eigen::Vector3d normal = Eigen::Vector3d::Zero();
    Eigen::Vector3d anchor = Eigen::Vector3d::Zero();
    bool spatial = false;
    for (const auto& tri : soup.triangles) {
        const Eigen::Vector3d a = unit(tri[0]);
        const Eigen::Vector3d n = (unit(tri[1]) - a).cross(unit(tri[2]) - a);
        if (n.norm() <= kRelativeAreaTolerance * diagonal2) continue;
        if (!anyArea) {
            anyArea = true;
            normal = n.normalized();
            anchor = a;
        }
        for (std::uint32_t index : tri) {
            if (std::abs((unit(index) - anchor).dot(normal)) > 1e-9 * std::sqrt(diagonal2)) {
                spatial = true;
            }
        }
        if (spatial) break;
    }
    if (!anyArea) {
        refuse("Convex decomposition: the mesh is degenerate, none of its triangles has an area");
    }
    if (!spatial) {
        refuse("Convex decomposition: the mesh is degenerate, all of its triangles lie in one plane");
    }
    return soup;
}

}  // namespace domain::scene::collision::decomposition
