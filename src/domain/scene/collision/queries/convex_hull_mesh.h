#pragma once

#include <Eigen/Core>

#include <vector>

namespace common::geometry {
struct Mesh;
}

namespace domain::scene::collision {

// The convex hull of points as a triangle mesh: the hull's vertices (w = 1), each polygonal face fanned
// from its first corner, one outward normal per triangle, one texture coordinate (0, 0). Uses the hull
// tolerance hullTolerance and rounding limits of 0.05. Throws common::ZvkException when the points make no
// hull (too few, not finite, or spanning no volume).
common::geometry::Mesh makeConvexHullMesh(const std::vector<Eigen::Vector3f>& points, float hullTolerance);

}  // namespace domain::scene::collision
