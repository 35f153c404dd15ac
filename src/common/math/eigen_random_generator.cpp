#include "common/math/eigen_random_generator.h"

#include <cmath>

#include "common/math/rotation_utils.h"

namespace common {

EigenRandomGenerator::EigenRandomGenerator(int seed) : engine_(static_cast<std::uint32_t>(seed)) {}

float EigenRandomGenerator::unitFloat(std::uint32_t word) {
    // The conversion is the one rounding of w / 2^32 (scaling by 2^-32 is exact); it takes the
    // top 128 words to 1, which the range excludes.
    const float u = static_cast<float>(word) * 0x1p-32f;
    return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

float EigenRandomGenerator::scaleUnitFloat(float u, float lo, float hi) {
    const float v = std::fma(hi - lo, u, lo);
    // u < 1 can still round up to hi (for instance lo = 1, hi = 2, u = 1 − 2^-24).
    return v >= hi && lo < hi ? std::nextafter(hi, lo) : v;
}

float EigenRandomGenerator::randomFloat() {
    return unitFloat(static_cast<std::uint32_t>(engine_()));
}

float EigenRandomGenerator::randomFloat(float lo, float hi) {
    return scaleUnitFloat(randomFloat(), lo, hi);
}

Eigen::Vector3f EigenRandomGenerator::insideUnitCube() {
    const float z = randomFloat();
    const float y = randomFloat();
    const float x = randomFloat();
    return {x, y, z};
}

Eigen::Vector3f EigenRandomGenerator::onUnitSphere() {
    Eigen::Vector3f v = insideUnitCube();
    v.normalize();
    return v;
}

Eigen::Quaternionf EigenRandomGenerator::randomRotation(float maxAngle) {
    const float u = randomFloat();
    Eigen::Vector3f axis = insideUnitCube();
    axis.normalize();
    Eigen::Quaternionf q = ::math::quaternionByAngleAxis(axis, u * maxAngle);
    q.normalize();
    return q;
}

}  // namespace common
