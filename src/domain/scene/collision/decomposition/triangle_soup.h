#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <Eigen/Core>

namespace domain::scene::collision::decomposition {

// The surface to decompose: points and triangles as indices into them.
struct TriangleSoup {
    // Corners (scene units).
    std::vector<Eigen::Vector3d> points;
    // Triangles as three indices into points each.
    std::vector<std::array<std::uint32_t, 3>> triangles;

    // Smallest and largest corner of the bounding box of the points that triangles use.
    std::pair<Eigen::Vector3d, Eigen::Vector3d> bounds() const;

    // Builds a soup from x, y, z triples and index triples; throws common::ZvkException when an
    // index is out of range, a coordinate is not finite, or the triangles enclose nothing
    // (no triangle of positive area, or all of them in one plane).
    static TriangleSoup fromArrays(std::span<const double> xyz, std::span<const std::uint32_t> indices);
};

}  // namespace domain::scene::collision::decomposition
