#pragma once

#include <set>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/collision/queries/collision_ids.h"

namespace common::geometry {
struct Mesh;
struct VertexWeight;
}  // namespace common::geometry

namespace domain::scene {
class Scene;
}
namespace domain::scene::assets {
class Mesh;
}
namespace domain::scene::collision {

// The convex hull of points as a triangle mesh: the hull's vertices (w = 1), each polygonal face fanned
// from its first corner, one outward normal per triangle, one texture coordinate (0, 0). Uses the hull
// tolerance hullTolerance and rounding limits of 0.05. Throws common::ZvkException when the points make no
// hull (too few, not finite, or spanning no volume).
common::geometry::Mesh makeConvexHullMesh(const std::vector<Eigen::Vector3f>& points, float hullTolerance);

// Appends to points, in vertex order, the posed positions of the vertices that one selected joint weighs
// at least weightThreshold (weights of several joints do not add up), expressed in the rigid body's frame:
// the inverse of rotation applied to (position - bodyPosition); a zero rotation gives the zero inverse.
// Throws common::ZvkException when the weights do not list one entry per position.
void appendWeightedPoints(std::vector<Eigen::Vector3f>& points, const std::vector<Eigen::Vector3f>& posedPositions,
                          const std::vector<std::vector<common::geometry::VertexWeight>>& weights,
                          const std::set<int>& selectedJoints, float weightThreshold,
                          const Eigen::Vector3f& bodyPosition, const Eigen::Quaternionf& rotation);

// The convex hull, in the rigid body's frame, of the vertices of every skinned mesh of scene, posed at its
// current frame, that one of jointObjects' Joint behaviours weighs at least weightThreshold; one mesh
// asset with a null id. Throws common::ZvkException for an empty joint list ("At least one joint is
// required"), a missing RigidBody, Joint or asset, or points that make no hull; std::bad_cast for assets
// of another kind; the errors of skinning for skins that do not fit their meshes.
std::vector<assets::Mesh> generateConvexMeshesFromRBAndJoints(const Scene& scene, const ObjectId& rbObject,
                                                              const std::vector<ObjectId>& jointObjects,
                                                              float weightThreshold, float hullTolerance);

}  // namespace domain::scene::collision
