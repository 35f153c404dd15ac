#include "rig_engine/interpolators/s2.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>

namespace rig_engine::interpolators {

namespace {
constexpr float kShortest = 1e-6f;
constexpr float kOpposite = -0.99999f;

// A unit vector perpendicular to the unit vector u.
Eigen::Vector3f perpendicular(const Eigen::Vector3f& u) {
    Eigen::Index smallest = 0;
    u.cwiseAbs().minCoeff(&smallest);
    return u.cross(Eigen::Vector3f::Unit(smallest)).normalized();
}
}  // namespace

S2 lerp(const S2& a, const S2& b, float t) {
    const float lengthA = a.vector().norm();
    const float lengthB = b.vector().norm();
    if (lengthA < kShortest) {
        return S2(t * b.vector());
    }
    if (lengthB < kShortest) {
        return S2((1.f - t) * a.vector());
    }
    const Eigen::Vector3f ua = a.vector() / lengthA;
    const Eigen::Vector3f ub = b.vector() / lengthB;
    const float dot = std::clamp(ua.dot(ub), -1.f, 1.f);
    Eigen::Vector3f axis;
    if (dot < kOpposite) {
        axis = perpendicular(ua);
    } else {
        axis = ua.cross(ub);
        const float axisLength = axis.norm();
        if (axisLength == 0.f) {
            return S2(ua * ((1.f - t) * lengthA + t * lengthB));
        }
        axis /= axisLength;
    }
    const float angle = std::acos(dot);
    const Eigen::Vector3f direction = Eigen::AngleAxisf(t * angle, axis) * ua;
    return S2(direction * ((1.f - t) * lengthA + t * lengthB));
}

}  // namespace rig_engine::interpolators
