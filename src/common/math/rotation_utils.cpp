#include "common/math/rotation_utils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <Eigen/SVD>

#include "common/math/two_vector_turn.h"

namespace math {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Slightly above π, so that an angle exactly half a turn from its reference is not moved.
constexpr float kWrapThreshold = 3.1416926f;

std::pair<Eigen::Quaternionf, Eigen::Quaternionf> swingTwistParts(const Eigen::Quaternionf& q,
                                                                  const Eigen::Vector3f& axis, bool swingFirst) {
    const float axisSquared = axis.squaredNorm();
    const float d = q.vec().dot(axis);
    const Eigen::Vector3f projection = axis * d / axisSquared;
    const float n = std::sqrt(q.w() * q.w() + d * d / axisSquared);
    if (n < 1e-6f) {
        // Half turn about a perpendicular axis: no twist can be told apart.
        return swingFirst ? std::make_pair(q, Eigen::Quaternionf::Identity())
                          : std::make_pair(Eigen::Quaternionf::Identity(), q);
    }
    const Eigen::Vector3f twistVec = projection / n;
    const Eigen::Quaternionf twist(q.w() / n, twistVec.x(), twistVec.y(), twistVec.z());
    if (swingFirst) return {q * twist.inverse(), twist};
    return {twist, twist.inverse() * q};
}

// Moves v by whole turns to within kWrapThreshold of r.
float wrapNear(float v, float r) {
    if (std::abs(r - v) < kWrapThreshold) return v;
    const float turns = std::floor(std::abs(v - r) / kTwoPi);
    if (r < v) {
        v -= turns * kTwoPi;
    } else {
        v += turns * kTwoPi;
    }
    if (std::abs(r - v) >= kWrapThreshold) {
        v = v > r ? v - kTwoPi : v + kTwoPi;
    }
    return v;
}

Eigen::Vector3f wrapNear(const Eigen::Vector3f& v, const Eigen::Vector3f& r) {
    return {wrapNear(v.x(), r.x()), wrapNear(v.y(), r.y()), wrapNear(v.z(), r.z())};
}

}  // namespace

Eigen::Quaternionf quaternionByAngleAxis(const Eigen::Vector3f& axis, float angle) {
    const float half = angle / 2.0f;
    const Eigen::Vector3f v = axis * std::sin(half);
    return {std::cos(half), v.x(), v.y(), v.z()};
}

Eigen::Quaternionf quaternionPower(const Eigen::Quaternionf& q, float t) {
    const Eigen::AngleAxisf view(q);
    return quaternionByAngleAxis(view.axis(), t * view.angle());
}

Eigen::Quaternionf scaleRotationByAngle(float t, const Eigen::Quaternionf& q) {
    return quaternionPower(q, t);
}

Eigen::Quaternionf rotationQuaternion(const Eigen::Vector3f& from, const Eigen::Vector3f& to) {
    const float c = std::clamp(from.dot(to) / (from.norm() * to.norm()), -1.0f, 1.0f);
    const float half = std::acos(c) / 2.0f;
    Eigen::Vector3f k = from.cross(to);
    if (k.squaredNorm() > 0.0f) k /= k.norm();
    const Eigen::Vector3f v = k * std::sin(half);
    return {std::cos(half), v.x(), v.y(), v.z()};
}

Eigen::Quaternionf fromOppositeUnitVectors(const Eigen::Vector3f& v0, const Eigen::Vector3f& v1, float c) {
    // Eigen's own branch for nearly opposite directions, step for step.
    c = std::max(c, -1.0f);
    Eigen::Matrix<float, 2, 3> m;
    m << v0.transpose(), v1.transpose();
    const Eigen::JacobiSVD<Eigen::Matrix<float, 2, 3>> svd(m, Eigen::ComputeFullV);
    const Eigen::Vector3f axis = svd.matrixV().col(2);
    const float w2 = (1.0f + c) * 0.5f;
    Eigen::Quaternionf q;
    q.w() = std::sqrt(w2);
    q.vec() = axis * std::sqrt(1.0f - w2);
    return q;
}

Eigen::Quaternionf getFromTwoVectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    Eigen::Quaternionf q = fromTwoVectors(a, b);
    q.normalize();
    return q;
}

float angleFromTwoVectorsAroundAxis(const Eigen::Vector3f& a, const Eigen::Vector3f& b, const Eigen::Vector3f& axis) {
    const Eigen::Vector3f pa = a - axis * axis.dot(a);
    const Eigen::Vector3f pb = b - axis * axis.dot(b);
    const Eigen::AngleAxisf view(getFromTwoVectors(pa, pb));
    return view.axis().dot(axis) > 0.0f ? view.angle() : -view.angle();
}

std::pair<Eigen::Quaternionf, Eigen::Quaternionf> quaternionSwingTwist(const Eigen::Quaternionf& q,
                                                                       const Eigen::Vector3f& axis) {
    return swingTwistParts(q, axis, true);
}

std::pair<Eigen::Quaternionf, Eigen::Quaternionf> quaternionTwistSwing(const Eigen::Quaternionf& q,
                                                                       const Eigen::Vector3f& axis) {
    return swingTwistParts(q, axis, false);
}

std::optional<std::pair<Eigen::Quaternionf, Eigen::Quaternionf>> quaternionSwingTwistSafe(const Eigen::Quaternionf& q,
                                                                                          const Eigen::Vector3f& axis) {
    // Written as "not greater" so that NaN is refused as well.
    if (!(axis.norm() * q.vec().norm() > 0.0f)) return std::nullopt;
    return swingTwistParts(q, axis, true);
}

Eigen::Quaternionf transformRotation(const Eigen::Quaternionf& frame, const Eigen::Quaternionf& r) {
    return frame * r * frame.inverse();
}

Rotation eulerFlip(const Eigen::Vector3f& reference, Eigen::Vector3f angles) {
    const Eigen::Vector3f direct = wrapNear(angles, reference);
    const Eigen::Vector3f flipped =
        wrapNear(Eigen::Vector3f(direct.x() + kPi, kPi - direct.y(), direct.z() + kPi), reference);
    const float directDistance = (direct - reference).cwiseAbs().sum();
    const float flippedDistance = (flipped - reference).cwiseAbs().sum();
    return Rotation(flippedDistance < directDistance ? flipped : direct);
}

}  // namespace math

namespace common {

float angleBetween2Vectors(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    const float d = a.norm() * b.norm();
    if (d <= 0.0f) throw std::logic_error("angleBetween2Vectors(): vector norm1 * norm2 = 0");
    const float c = a.dot(b) / d;
    // acos loses all precision next to ±1; the exact answers are returned there.
    if (std::abs(1.0f - std::abs(c)) < 1e-6f) return c < 0.0f ? 3.1415927f : 0.0f;
    return std::acos(c);
}

float angleBetween2Lines(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return angleBetween2Vectors(a.dot(b) > 0.0f ? a : Eigen::Vector3f(-a), b);
}

}  // namespace common
