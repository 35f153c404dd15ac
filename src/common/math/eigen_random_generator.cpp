#include "common/math/eigen_random_generator.h"

#include <cmath>

#include "common/math/rotation_utils.h"

namespace common {

EigenRandomGenerator::EigenRandomGenerator(int seed) : m_engine(static_cast<std::uint32_t>(seed)) {}

float EigenRandomGenerator::unitFloat(std::uint32_t word) {
    // Dividing all 32 bits by 2^32 rounds the top 128 words to exactly 1; 24 bits fit a float's
    // mantissa, so every result is exact and below 1.
    return static_cast<float>(word >> 8) * 0x1p-24f;
}

float EigenRandomGenerator::scaleUnitFloat(float u, float lo, float hi) {
    const float v = std::fma(hi - lo, u, lo);
    // u < 1 can still round up to hi (for instance lo = 1, hi = 2, u = 1 − 2^-24).
    return v >= hi && lo < hi ? std::nextafter(hi, lo) : v;
}

float EigenRandomGenerator::randomFloat() {
    return unitFloat(static_cast<std::uint32_t>(m_engine()));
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
