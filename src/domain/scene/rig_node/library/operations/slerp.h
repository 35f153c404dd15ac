#pragma once

#include <cmath>

#include <Eigen/Geometry>

namespace domain::scene::rig_node::library {

// The blend of p towards q by t along the shorter arc, with the weights of Eigen's slerp and
// the arc's sine taken as √(1 − d²); t is not clamped and the result not normalised.
inline Eigen::Quaternionf slerpStep(const Eigen::Quaternionf& p, const Eigen::Quaternionf& q, float t) {
    const float d = p.coeffs().dot(q.coeffs());
    const float a = std::abs(d);
    float s0 = 1.f - t;
    float s1 = t;
    if (a < 1.f - 1.1920929e-7f) {
        const float theta = std::acos(a);
        const float sine = std::sqrt(1.f - a * a);
        s0 = std::sin((1.f - t) * theta) / sine;
        s1 = std::sin(t * theta) / sine;
    }
    if (d < 0.f) s1 = -s1;
    Eigen::Quaternionf r;
    r.coeffs() = s0 * p.coeffs() + s1 * q.coeffs();
    return r;
}

}  // namespace domain::scene::rig_node::library
