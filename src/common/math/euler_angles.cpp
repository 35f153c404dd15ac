#include "common/math/euler_angles.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#ifdef EIGEN_VECTORIZE_SSE
#include <xmmintrin.h>
#endif

namespace math {

namespace {

constexpr float kPi = 3.1415927f;

constexpr double kPiD = 3.141592653589793;
constexpr double kHalfPiD = 1.5707963267948966;

// Branch-free selections: random inputs would otherwise mispredict on every sign.
constexpr double kSign[2] = {1.0, -1.0};
constexpr double kTurn[2] = {0.0, kPiD};
constexpr double kQuarter[2] = {0.0, kHalfPiD};
constexpr double kTan[4] = {0.0, 0.2679491924311227, 0.5773502691896257, 1.0};
constexpr double kAtan[4] = {0.0, 0.2617993877991494, 0.5235987755982988, 0.7853981633974483};

// atan2 in double precision, accurate to a few units in 1e-16, so that its float rounding is
// the one of the library's double atan2 (the library call costs about as much as a whole
// conversion). The ratio of the smaller to the larger magnitude is moved next to the nearest
// of tan(kπ/12), k = 0…3, where nine terms of the arc tangent series are exact in double;
// the series runs in Estrin's form, as latency rather than arithmetic bounds the conversion.
inline double atan2Double(double y, double x) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const int steep = int(ay > ax);
    const double num = std::min(ax, ay);
    const double den = std::max(ax, ay);
    const int k = int(num > 0.13165249758739585 * den) + int(num > 0.41421356237309503 * den) +
                  int(num > 0.76732698797895998 * den);
    // tan(α − β) = (t − c)/(1 + t·c) with t = num/den, in one division. The tiny term only
    // turns 0/0 into 0: any nonzero denominator here is many orders of magnitude larger.
    const double u = (num - kTan[k] * den) / (den + kTan[k] * num + 1e-300);
    const double z = u * u;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double p01 = 1.0 / 3.0 - z * (1.0 / 5.0);
    const double p23 = 1.0 / 7.0 - z * (1.0 / 9.0);
    const double p45 = 1.0 / 11.0 - z * (1.0 / 13.0);
    const double p67 = 1.0 / 15.0 - z * (1.0 / 17.0);
    const double p = (p01 + z2 * p23) + z4 * (p45 + z2 * p67);
    double r = kAtan[k] + (u - u * z * p);
    r = kQuarter[steep] + kSign[steep] * r;
    const int back = int(std::signbit(x));
    r = kTurn[back] + kSign[back] * r;
    return std::copysign(r, y);
}

// The arc tangents run in double precision on single-precision arguments and are rounded
// back, so the angles do not depend on the float atan2 of the platform.
inline float atan2d(double y, double x) {
    return static_cast<float>(atan2Double(y, x));
}

Eigen::Quaternionf elementary(float angle, int axis) {
    const float half = 0.5f * angle;
    const float c = std::cos(half);
    const float s = std::sin(half);
    Eigen::Quaternionf q;
#ifdef EIGEN_VECTORIZE_SSE
    // Assembled in a register and stored whole: four scalar stores read back as one packet by
    // the product would stall store forwarding, which cost more than the sines.
    const __m128 coeffs = axis == 0 ? _mm_setr_ps(s, 0.0f, 0.0f, c)
                                    : (axis == 1 ? _mm_setr_ps(0.0f, s, 0.0f, c) : _mm_setr_ps(0.0f, 0.0f, s, c));
    _mm_storeu_ps(q.coeffs().data(), coeffs);
#else
    q = Eigen::Quaternionf(c, 0.0f, 0.0f, 0.0f);
    q.vec()[axis] = s;
#endif
    return q;
}

// The Graphics Gems IV extraction for the axis order i, j, k (Eigen's eulerAngles for distinct
// axes), with the arc tangents in double precision. The first angle is folded into [0, π] for an
// odd order and into [−π, 0] otherwise; the caller negates the latter.
template <int i, int j, int k, bool odd>
Eigen::Vector3f extractAngles(const Eigen::Matrix3f& m) {
    constexpr float kFold[2] = {0.0f, odd ? kPi : -kPi};
    constexpr float kSignF[2] = {1.0f, -1.0f};
    const float y = m(j, k);
    const float x = m(k, k);
    const float c2 = std::sqrt(m(i, i) * m(i, i) + m(i, j) * m(i, j));
    // The last two angles depend only on (y, x) and on whether the first is folded by a half
    // turn. Which is read from the signs, so that the three arc tangents run side by side; the
    // folding is checked against the first angle afterwards (it differs only on underflow).
    const auto rest = [&](int turned, double s, double c) {
        const float b = atan2d(-m(i, k), kSignF[turned] * c2);
        const float g = atan2d(s * m(k, i) - c * m(j, i), c * m(j, j) - s * m(k, j));
        return std::pair{b, g};
    };
    const bool up = odd ? std::signbit(y) : !std::signbit(y);
    const int guess = int((y != 0.0f && up) || (y == 0.0f && up && std::signbit(x)));
    const float a0 = atan2d(y, x);
    // sin a and cos a are (y, x)/|(y, x)|, negated by the half turn; the last arc tangent does
    // not see the common positive factor, so neither sin, cos nor the length is needed.
    auto [b, g] = rest(guess, kSign[guess] * double(y), kSign[guess] * double(x));
    const int turned = int(odd ? a0 < 0.0f : a0 > 0.0f);
    const float a = a0 + kFold[turned];
    // On an axis the library's sine and cosine are kept, for the signs of zeros they give.
    if (turned != guess || x == 0.0f || y == 0.0f) [[unlikely]] {
        std::tie(b, g) = rest(turned, std::sin(a), std::cos(a));
    }
    return {a, b, g};
}

}  // namespace

Eigen::Quaternionf eulerAnglesToQuaternion(float x, float y, float z) {
    return elementary(x, 0) * elementary(y, 1) * elementary(z, 2);
}

Eigen::Quaternionf eulerAnglesToQuaternion(const Eigen::Vector3f& v) {
    return eulerAnglesToQuaternion(v.x(), v.y(), v.z());
}

Eigen::Quaternionf eulerAnglesToQuaternionXYZ(const Eigen::Vector3f& v) {
    return elementary(v.z(), 2) * elementary(v.y(), 1) * elementary(v.x(), 0);
}

Eigen::Vector3f rotationMatrixToEurlerAnges(const Eigen::Matrix3f& m) {
    return -extractAngles<0, 1, 2, false>(m);
}

Eigen::Vector3f quaternionToEulerAngles(const Eigen::Quaternionf& q) {
    return rotationMatrixToEurlerAnges(q.toRotationMatrix());
}

Eigen::Vector3f rotationMatrixToEurlerAngesXYZ(const Eigen::Matrix3f& m) {
    return extractAngles<2, 1, 0, true>(m);
}

Eigen::Vector3f quaternionToEulerAnglesXYZ(const Eigen::Quaternionf& q) {
    const Eigen::Vector3f zyx = rotationMatrixToEurlerAngesXYZ(q.toRotationMatrix());
    return {zyx[2], zyx[1], zyx[0]};
}

}  // namespace math
