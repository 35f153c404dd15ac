#include "rig_engine/interpolators/quaternion_lerp.h"

#include <algorithm>
#include <cmath>

namespace rig_engine::interpolators {

Eigen::Quaternionf lerp(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b, float t) {
    const float dot = std::clamp(a.dot(b), -1.f, 1.f);
    if (dot < -0.9999995f) {
        return a;
    }
    const float theta = std::acos(dot);
    const float inverseSin = 1.f / std::sin(theta);
    if (!std::isfinite(inverseSin)) {
        return a;
    }
    Eigen::Quaternionf result(
        (std::sin((1.f - t) * theta) * a.coeffs() + std::sin(t * theta) * b.coeffs()) * inverseSin);
    if (result.squaredNorm() > 0.f) {
        result.normalize();
    }
    return result;
}

}  // namespace rig_engine::interpolators
