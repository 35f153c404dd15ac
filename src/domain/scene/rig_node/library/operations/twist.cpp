#include "domain/scene/rig_node/library/operations/twist.h"

#include <cmath>

namespace domain::scene::rig_node::library {

Eigen::Quaternionf twistRotation(const DataForTwistCalculation& data) {
    const Eigen::Quaternionf p = data.localInput * data.inputDefaultInverse;
    const Eigen::Vector3f& axis = data.inputTwistAxis;
    float angle = 0.f;
    // The twist of math::quaternionSwingTwistSafe in its own operations, without the swing
    // nothing here reads. Written as "not greater" so that NaN is refused as well.
    if (axis.norm() * p.vec().norm() > 0.f) {
        const float axisSquared = axis.squaredNorm();
        const float d = p.vec().dot(axis);
        const Eigen::Vector3f projection = axis * d / axisSquared;
        const float n = std::sqrt(p.w() * p.w() + d * d / axisSquared);
        Eigen::Quaternionf parts = Eigen::Quaternionf::Identity();
        if (!(n < 1e-6f)) {
            const Eigen::Vector3f twistVec = projection / n;
            parts = Eigen::Quaternionf(p.w() / n, twistVec.x(), twistVec.y(), twistVec.z());
        }
        const Eigen::AngleAxisf twist(parts);
        // The twist's own axis may point against the measuring axis: the angle takes its sign.
        angle = twist.axis().dot(axis) < 0.f ? -twist.angle() : twist.angle();
    }
    const float half = data.strength * angle / 2.f;
    const Eigen::Vector3f v = data.outputTwistAxis * std::sin(half);
    return Eigen::Quaternionf(std::cos(half), v.x(), v.y(), v.z()) * data.offsetDefault;
}

}  // namespace domain::scene::rig_node::library
