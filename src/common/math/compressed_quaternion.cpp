#include "common/math/compressed_quaternion.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace common {

namespace {

constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kSqrt2 = 1.4142135f;
constexpr float kCodeMax = 32767.0f;

std::uint32_t encode(float v) {
    const float code = std::trunc((v + kHalfSqrt2) * kCodeMax / kSqrt2);
    // A unit quaternion stays within the 15 bits; anything else must not spill into the index.
    return static_cast<std::uint32_t>(std::clamp(code, 0.0f, kCodeMax));
}

float decode(std::uint32_t code) {
    return static_cast<float>(code) * kSqrt2 / kCodeMax - kHalfSqrt2;
}

std::array<std::uint16_t, 3> pack(std::uint32_t index, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2) {
    return {static_cast<std::uint16_t>((index << 13) | (c0 >> 2)),
            static_cast<std::uint16_t>(((c0 & 3u) << 14) | (c1 >> 1)),
            static_cast<std::uint16_t>(((c1 & 1u) << 15) | c2)};
}

}  // namespace

CompressedQuaternion::CompressedQuaternion() : words_(pack(3, encode(0.0f), encode(0.0f), encode(0.0f))) {}

CompressedQuaternion::CompressedQuaternion(const Eigen::Quaternionf& q) {
    float a, b, c;
    const int index = excludeMaxComponent(q, a, b, c);
    words_ = pack(static_cast<std::uint32_t>(index), encode(a), encode(b), encode(c));
}

CompressedQuaternion CompressedQuaternion::fromWords(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2) {
    CompressedQuaternion q;
    q.words_ = {w0, w1, w2};
    return q;
}

int CompressedQuaternion::excludeMaxComponent(const Eigen::Quaternionf& q, float& a, float& b, float& c) const {
    const Eigen::Vector4f xyzw = q.coeffs();
    const Eigen::Vector4f magnitude = xyzw.cwiseAbs();
    // The first component not smaller than every other, tried in the order w, z, y, x; a NaN
    // fails every comparison.
    int index = -1;
    for (int candidate : {3, 2, 1, 0}) {
        bool largest = true;
        for (int other = 0; other < 4; ++other) largest = largest && magnitude[candidate] >= magnitude[other];
        if (largest) {
            index = candidate;
            break;
        }
    }
    if (index < 0) throw std::logic_error("Unreachable condition");
    // q and −q are the same rotation: fold the sign so the rebuilt component is non-negative.
    const float sign = xyzw[index] >= 0.0f ? 1.0f : -1.0f;
    std::array<float, 3> kept{};
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != index) kept[n++] = xyzw[i] * sign;
    }
    a = kept[0], b = kept[1], c = kept[2];
    return index;
}

Eigen::Quaternionf CompressedQuaternion::toQuaternion() const {
    const std::uint32_t w0 = words_[0], w1 = words_[1], w2 = words_[2];
    const std::uint32_t index = (w0 >> 13) & 3u;
    const float v0 = decode(((w0 & 0x1FFFu) << 2) | (w1 >> 14));
    const float v1 = decode(((w1 & 0x3FFFu) << 1) | (w2 >> 15));
    const float v2 = decode(w2 & 0x7FFFu);
    float rest = std::fma(-v0, v0, 1.0f);
    rest = std::fma(-v1, v1, rest);
    rest = std::fma(-v2, v2, rest);
    // Words from a damaged stream can ask for more than unit length; they rebuild 0, not NaN.
    const float dropped = std::sqrt(std::max(rest, 0.0f));
    std::array<float, 4> xyzw{};
    int kept = 0;
    const std::array<float, 3> values = {v0, v1, v2};
    for (int i = 0; i < 4; ++i) xyzw[i] = static_cast<std::uint32_t>(i) == index ? dropped : values[kept++];
    return {xyzw[3], xyzw[0], xyzw[1], xyzw[2]};
}

}  // namespace common
