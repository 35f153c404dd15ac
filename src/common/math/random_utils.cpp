#include "common/math/random_utils.h"

#include <cstdlib>

namespace common {

namespace {

constexpr float kTwoToMinus31 = 1.0f / 2147483648.0f;

}  // namespace

float randomFloat(float lo, float hi) {
    return ((hi - lo) * static_cast<float>(std::rand())) * kTwoToMinus31 + lo;
}

Eigen::Vector3f randomVector3f(float s) {
    Eigen::Vector3f v;
    for (int i = 0; i < 3; ++i) v[i] = ((2.0f * s) * static_cast<float>(std::rand())) * kTwoToMinus31 - s;
    return v;
}

std::size_t randomSize(std::size_t n) {
    const auto r = static_cast<std::size_t>(std::rand());
    return n == 0 ? r : r % n;
}

int randomInt(int n) {
    const int r = std::rand();
    return n == 0 ? r : r % n;
}

}  // namespace common
