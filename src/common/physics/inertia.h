#pragma once

#include <utility>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace common::physics {

// One point mass.
struct MassAndPos {
    // Mass, scene mass units.
    float mass = 0.0f;
    // Position, in the frame of the tensor being built.
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
};

}  // namespace common::physics

namespace common::physics::am {

// Inertia tensor of point masses about center (symmetric; zero for no points).
Eigen::Matrix3f inertiaTensor(const std::vector<MassAndPos>& points, const Eigen::Vector3f& center);
// (moments in increasing order, axes as the columns of a proper rotation matrix).
std::pair<Eigen::Vector3f, Eigen::Matrix3f> getPrincipalMomentsAndAxes(const Eigen::Matrix3f& tensor);

}  // namespace common::physics::am

namespace common {

// Principal moments of a solid ellipsoid with semi-axes (a, b, c) and the mass.
Eigen::Vector3f getPrincipalMomentsFromEllipsoid(const Eigen::Vector3f& semiAxes, float mass);
// Semi-axes of the solid ellipsoid with these principal moments; NaN where the moments violate
// the triangle inequality, non-finite for a non-positive mass.
Eigen::Vector3f getEllipsoidFromPrincipalMoments(const Eigen::Vector3f& moments, float mass);
// Rᵀ·tensor·R: a world-frame tensor in the frame of a body oriented by rotation.
Eigen::Matrix3f getLocalInertiaTensor(const Eigen::Matrix3f& tensor, const Eigen::Quaternionf& rotation);
// Tensor of a rod-like body from start to start + direction about its midpoint; width scales the
// ring of side masses, whose radius is 2.5 % of the length.
Eigen::Matrix3f getTensorOfInertia(Eigen::Vector3f start, Eigen::Vector3f direction, float mass, float width);

}  // namespace common
