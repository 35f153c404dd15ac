#include "domain/scene/collision/queries/collision_transform.h"

#include "common/math/rotation.h"

namespace domain::scene::collision {

Eigen::Vector3f getGlobalCollisionScale(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return a.cwiseProduct(b).cwiseAbs();
}

Eigen::Vector3f getBoxCollisionSize(const Eigen::Vector3f& scale, const Eigen::Vector3f& size) {
    return getGlobalCollisionScale(scale, size);
}

Eigen::Vector3f getMeshCollisionScale(const Eigen::Vector3f& scale, const Eigen::Vector3f& meshScale) {
    return getGlobalCollisionScale(scale, meshScale);
}

std::pair<float, float> getCapsuleCollisionSize(const Eigen::Vector3f& scale, float radius, float length) {
    return {(std::abs(scale.x() * radius) + std::abs(scale.y() * radius)) / 2.0f, std::abs(scale.z() * length)};
}

Eigen::Vector3f extractScaleFromMatrix(const Eigen::Matrix4f& matrix) {
    return {matrix.block<3, 1>(0, 0).norm(), matrix.block<3, 1>(0, 1).norm(), matrix.block<3, 1>(0, 2).norm()};
}

math::OrthogonalTransform getCollisionTransform(const Eigen::Vector3f& objectPosition,
                                                const math::Rotation& objectRotation,
                                                const Eigen::Vector3f& objectScale,
                                                const Eigen::Vector3f& shapePosition,
                                                const math::Rotation& shapeRotation) {
    const math::OrthogonalTransform object{objectPosition, objectRotation.toQuaternion()};
    const math::OrthogonalTransform shape{objectScale.cwiseProduct(shapePosition), shapeRotation.toQuaternion()};
    return math::combineTransforms(object, shape);
}

}  // namespace domain::scene::collision
