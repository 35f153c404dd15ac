#pragma once

#include <utility>

#include <Eigen/Core>

#include "common/math/orthogonal_transform.h"

namespace math {
class Rotation;
}

namespace domain::scene::collision {

// The one definition of how a collision shape's sizes and placement follow its owner's scale; the
// viewport's drawing of colliders uses these too. Products are per axis.

// abs(a * b).
Eigen::Vector3f getGlobalCollisionScale(const Eigen::Vector3f& a, const Eigen::Vector3f& b);
// Full edge lengths of a box of size on an owner of scale: abs(scale * size).
Eigen::Vector3f getBoxCollisionSize(const Eigen::Vector3f& scale, const Eigen::Vector3f& size);
// Scale of a mesh shape: abs(scale * meshScale).
Eigen::Vector3f getMeshCollisionScale(const Eigen::Vector3f& scale, const Eigen::Vector3f& meshScale);
// Radius and length of a capsule on an owner of scale: (abs(s.x r) + abs(s.y r)) / 2 and abs(s.z l).
std::pair<float, float> getCapsuleCollisionSize(const Eigen::Vector3f& scale, float radius, float length);
// Lengths of the x, y and z parts of the first three columns of a column-major 4x4 matrix.
Eigen::Vector3f extractScaleFromMatrix(const Eigen::Matrix4f& matrix);
// The shape's transform in the world: the object's transform after (objectScale * shapePosition, shape rotation).
math::OrthogonalTransform getCollisionTransform(const Eigen::Vector3f& objectPosition,
                                                const math::Rotation& objectRotation,
                                                const Eigen::Vector3f& objectScale,
                                                const Eigen::Vector3f& shapePosition,
                                                const math::Rotation& shapeRotation);

}  // namespace domain::scene::collision
