#include "common/math/geometry/vector_operations.h"

#include <cmath>

#include "common/math/geometry/intersections.h"
#include "common/math/matrix_utils.h"
#include "common/math/rotation_utils.h"
#include "common/math/two_vector_turn.h"

namespace math {

namespace {

// Right-hand rotation matrix about a unit axis.
Eigen::Matrix3f rotationAbout(const Eigen::Vector3f& axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Eigen::Matrix3f cross;
    cross << 0, -axis.z(), axis.y(), axis.z(), 0, -axis.x(), -axis.y(), axis.x(), 0;
    return c * Eigen::Matrix3f::Identity() + s * cross + (1.0f - c) * axis * axis.transpose();
}

struct DipoleAxes {
    Eigen::Vector3f n;  // normal of the poles' plane
    Eigen::Vector3f k;  // in that plane, perpendicular to p1
};

DipoleAxes dipoleAxes(const Eigen::Vector3f& p1, const Eigen::Vector3f& p2) {
    const Eigen::Vector3f n = normalizedPacked(p1.cross(p2));
    return {n, normalizedPacked(p1.cross(n))};
}

Eigen::Matrix3f frameAxes(const Triangle& t) {
    const Eigen::Vector3f edge = t.point2 - t.point1;
    const Eigen::Vector3f e = edge.normalized();
    const Eigen::Vector3f n = edge.cross(t.point3 - t.point1).normalized();
    Eigen::Matrix3f axes;
    axes << -e.cross(n).normalized(), n, e;
    return axes;
}

}  // namespace

Eigen::Vector3f calculatePerpendicularVector(Eigen::Vector3f v) {
    // Both candidates are perpendicular by construction; the test avoids the obvious zero ones.
    const Eigen::Vector3f candidate = (v.y() != -v.x() && v.z() != 0.0f)
                                          ? Eigen::Vector3f(-(v.y() + v.z()), v.x(), v.x())
                                          : Eigen::Vector3f(v.z(), v.z(), -(v.x() + v.y()));
    return candidate.normalized();
}

Eigen::Vector3f calculatePerpendicularVectorSafe(Eigen::Vector3f v) {
    if (v.norm() == 0.0f) return Eigen::Vector3f::UnitZ();
    return calculatePerpendicularVector(v);
}

bool pointsAreOnLine(Eigen::Vector3f p1, Eigen::Vector3f p2, Eigen::Vector3f p3, float eps) {
    const Eigen::Vector3f a = (p2 - p1).normalized();
    const Eigen::Vector3f b = (p3 - p1).normalized();
    return a.cross(b).squaredNorm() < eps;
}

Eigen::Vector3f calculatePlaneNormal(const Triangle& triangle) {
    return (triangle.point2 - triangle.point1).cross(triangle.point3 - triangle.point1).normalized();
}

Eigen::Matrix4f basicMatrixCalculation(const Triangle& triangle) {
    return common::getMatrix4fFromM3AndTranslation(frameAxes(triangle), triangle.point1);
}

OrthogonalTransform basicTransformFromTriangle(const Triangle& triangle) {
    Eigen::Quaternionf rotation(frameAxes(triangle));
    rotation.normalize();
    return {triangle.point1, rotation};
}

std::tuple<Eigen::Vector3f, Eigen::Quaternionf, Eigen::Vector3f> triangleBasedTransformation(const Triangle& from,
                                                                                             const Triangle& to) {
    const Eigen::Matrix4f carry = basicMatrixCalculation(to) * basicMatrixCalculation(from).inverse();
    return common::decomposeMatrix(carry);
}

Eigen::Vector3f directionFromDipole(const Eigen::Vector2f& coords, const Eigen::Vector3f& p1,
                                    const Eigen::Vector3f& p2) {
    const auto [n, k] = dipoleAxes(p1, p2);
    const Eigen::Vector3f m = rotationAbout(k, coords.x()) * n;
    // p1 projected onto the plane perpendicular to m: the midpoint of p1 and p1 turned by 2α about k.
    const Eigen::Vector3f p = p1 - m * m.dot(p1);
    return rotationAbout(m, coords.y()) * p + (p - p1);
}

Eigen::Vector2f dipoleCoordinatesFromDirection(const Eigen::Vector3f& dir, const Eigen::Vector3f& p1,
                                               const Eigen::Vector3f& p2) {
    const float rho = p1.norm();
    // Just inside the sphere, so the ray below starts inside it.
    const Eigen::Vector3f e = normalizedPacked(dir) * 0.99999f * rho;
    const auto [n, k] = dipoleAxes(p1, p2);
    const Eigen::Vector3f q = e - k * k.dot(e);
    if ((q - e).norm() < 1e-5f) return {0.5f * angleFromTwoVectorsAroundAxis(p1, e, k), 0.0f};
    const auto hit = raySphereIntersectionPrecise(Ray{q, normalizedPacked(p1 + q)}, Eigen::Vector3f::Zero(), rho);
    if (!hit) return {0.0f, 0.0f};
    const Eigen::Vector3f& x = *hit;
    const float alpha = 0.5f * angleFromTwoVectorsAroundAxis(p1, x, k);
    const Eigen::Vector3f m = rotationAbout(k, alpha) * n;
    const Eigen::Vector3f c = (x - p1) / 2.0f;
    const Eigen::Vector3f a = x - c;
    const Eigen::Vector3f b = e - c;
    return {alpha, angleFromTwoVectorsAroundAxis(a, b, m)};
}

}  // namespace math
