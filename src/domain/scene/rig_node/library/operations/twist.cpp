#include "domain/scene/rig_node/library/operations/twist.h"

#include <cmath>

#include "common/math/rotation_utils.h"

namespace domain::scene::rig_node::library {

Eigen::Quaternionf twistRotation(const DataForTwistCalculation& data) {
    const Eigen::Quaternionf p = data.localInput * data.inputDefaultInverse;
    float angle = 0.f;
    if (const auto parts = math::quaternionSwingTwistSafe(p, data.inputTwistAxis)) {
        const Eigen::AngleAxisf twist(parts->second);
        // The twist's own axis may point against the measuring axis: the angle takes its sign.
        angle = twist.axis().dot(data.inputTwistAxis) < 0.f ? -twist.angle() : twist.angle();
    }
    const float half = data.strength * angle / 2.f;
    const Eigen::Vector3f v = data.outputTwistAxis * std::sin(half);
    return Eigen::Quaternionf(std::cos(half), v.x(), v.y(), v.z()) * data.offsetDefault;
}

}  // namespace domain::scene::rig_node::library
