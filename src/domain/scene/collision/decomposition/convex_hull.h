#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <Eigen/Core>

namespace domain::scene::collision::decomposition {

// A closed convex polyhedron as a triangle mesh.
struct ConvexHull {
    // The corners of the hull, every one of them a vertex of it (scene units).
    std::vector<Eigen::Vector3d> points;
    // Triangles as indices into points, counter-clockwise seen from outside.
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // Centre of mass of the solid hull.
    Eigen::Vector3d center = Eigen::Vector3d::Zero();
    // Enclosed volume (cubic scene units); 0 for a hull that is flat or empty.
    double volume = 0.0;
    // Smallest and largest corner of the axis-aligned bounding box of points.
    Eigen::Vector3d bounds_min = Eigen::Vector3d::Zero();
    Eigen::Vector3d bounds_max = Eigen::Vector3d::Zero();

    // True when the hull encloses no volume.
    bool isEmpty() const { return volume <= 0.0 || triangles.empty(); }
};

// The convex hull of points; an empty hull when they span no volume.
ConvexHull buildConvexHull(std::span<const Eigen::Vector3d> points);

// The convex hull of points computed exactly in double precision: every face plane has all
// points behind it. Time grows with the square of the point count; meant for final hulls of a
// few dozen corners.
ConvexHull buildExactConvexHull(std::span<const Eigen::Vector3d> points);

// A hull of at most maxVertices of hull's corners, chosen greedily so that the volume lost is
// small; hull itself when it has few enough corners already.
ConvexHull limitHullVertices(const ConvexHull& hull, std::size_t maxVertices);

}  // namespace domain::scene::collision::decomposition
