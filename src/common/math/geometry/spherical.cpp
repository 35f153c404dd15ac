#include "common/math/geometry/spherical.h"

#include "common/math/rotation_utils.h"

namespace common::math::coordinate_system::spherical {

Eigen::Vector2f getPhiTheta(const Eigen::Vector3f& d) {
    const Eigen::Vector3f horizontal(d.x(), 0.0f, d.z());
    const float horizontalLength = horizontal.norm();
    float phi = 0.0f;
    if (horizontalLength >= 1e-20f) {
        phi = ::common::angleBetween2Vectors(Eigen::Vector3f::UnitZ(), horizontal);
        if (!(d.x() > 0.0f)) phi = -phi;
    }
    float theta = 0.0f;
    if (d.norm() * horizontalLength >= 1e-20f) {
        theta = ::common::angleBetween2Vectors(d, horizontal);
        if (!(d.y() > 0.0f)) theta = -theta;
    }
    return {phi, theta};
}

}  // namespace common::math::coordinate_system::spherical
