#include "common/physics/inertia.h"

#include <cmath>

#include <Eigen/Eigenvalues>

#include "common/math/geometry/vector_operations.h"

namespace common::physics::am {

Eigen::Matrix3f inertiaTensor(const std::vector<MassAndPos>& points, const Eigen::Vector3f& center) {
    float xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    for (const auto& point : points) {
        const Eigen::Vector3f r = point.position - center;
        const float m = point.mass;
        xx = std::fma(m, r.y() * r.y() + r.z() * r.z(), xx);
        yy = std::fma(m, r.x() * r.x() + r.z() * r.z(), yy);
        zz = std::fma(m, r.x() * r.x() + r.y() * r.y(), zz);
        xy = std::fma(-m, r.x() * r.y(), xy);
        xz = std::fma(-m, r.x() * r.z(), xz);
        yz = std::fma(-m, r.y() * r.z(), yz);
    }
    Eigen::Matrix3f tensor;
    tensor << xx, xy, xz, xy, yy, yz, xz, yz, zz;
    return tensor;
}

std::pair<Eigen::Vector3f, Eigen::Matrix3f> getPrincipalMomentsAndAxes(const Eigen::Matrix3f& tensor) {
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> solver(tensor, Eigen::ComputeEigenvectors);
    Eigen::Matrix3f axes = solver.eigenvectors();
    // Keep the axes a proper rotation so they can serve as a body's orientation.
    if (axes.determinant() < 0.0f) axes.col(0) = -axes.col(0);
    return {solver.eigenvalues(), axes};
}

}  // namespace common::physics::am

namespace common {

Eigen::Vector3f getPrincipalMomentsFromEllipsoid(const Eigen::Vector3f& semiAxes, float mass) {
    const float k = mass / 5.0f;
    const Eigen::Vector3f s = semiAxes.cwiseProduct(semiAxes);
    return {k * (s.y() + s.z()), k * (s.x() + s.z()), k * (s.x() + s.y())};
}

Eigen::Vector3f getEllipsoidFromPrincipalMoments(const Eigen::Vector3f& moments, float mass) {
    const float k = 5.0f / (2.0f * mass);
    const float i1 = moments.x(), i2 = moments.y(), i3 = moments.z();
    return {std::sqrt((i2 + i3 - i1) * k), std::sqrt((i3 + i1 - i2) * k), std::sqrt((i1 + i2 - i3) * k)};
}

Eigen::Matrix3f getLocalInertiaTensor(const Eigen::Matrix3f& tensor, const Eigen::Quaternionf& rotation) {
    const Eigen::Matrix3f r = rotation.toRotationMatrix();
    return r.transpose() * tensor * r;
}

Eigen::Matrix3f getTensorOfInertia(Eigen::Vector3f start, Eigen::Vector3f direction, float mass, float width) {
    constexpr float kEndShare = 0.2f;
    const float rho = 0.025f * direction.norm();
    const Eigen::Vector3f p = ::math::calculatePerpendicularVectorSafe(direction) * rho;
    const Eigen::Vector3f q = direction.cross(p).normalized() * rho;
    const Eigen::Vector3f center = start + direction / 2.0f;
    const float endMass = kEndShare * mass;
    const float sideMass = (mass - 2.0f * kEndShare * mass) / 4.0f;
    const std::vector<physics::MassAndPos> points = {
        {endMass, start},
        {sideMass, center + width * p},
        {sideMass, center - width * p},
        {sideMass, center + width * q},
        {sideMass, center - width * q},
        {endMass, start + direction},
    };
    return physics::am::inertiaTensor(points, center);
}

}  // namespace common
