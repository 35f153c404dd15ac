#include "common/math/scalar_utils.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace math {

std::vector<float> solveQuadraticEquationInRealPart(float a, float b, float c, bool realPartOfComplexRoots) {
    const float d = std::fma(b, b, (-4.0f * a) * c);
    if (d > 0.0f) {
        const float root = std::sqrt(d);
        return {(-b - root) / (2.0f * a), (root - b) / (2.0f * a)};
    }
    if (d == 0.0f || realPartOfComplexRoots) return {-b / (2.0f * a)};
    return {};
}

}  // namespace math

namespace common {

float sqr(float x) {
    return x * x;
}

float stepLinearFunc(float x, float x0, float x1) {
    const float v = std::fma(1.0f / (x1 - x0), x, x0 / (x0 - x1));
    if (v > 1.0f) return 1.0f;
    if (v < 0.0f) return 0.0f;
    return v;
}

bool isEqual(double a, double b, double eps) {
    return std::abs(a - b) < eps;
}

bool isEqualRelative(float a, float b, unsigned maxUlps, float eps) {
    if (a == b) return true;
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    if (std::abs(a - b) <= eps) return true;
    if (std::signbit(a) != std::signbit(b)) return false;
    // Floats of one sign are ordered like their bit patterns, so the pattern distance counts ulps.
    const auto ia = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(a));
    const auto ib = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(b));
    return static_cast<std::uint64_t>(std::abs(ia - ib)) <= maxUlps;
}

}  // namespace common
