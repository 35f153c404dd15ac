#include "common/math/vector_utils.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "logger/scoped_logger.h"

namespace common {

namespace {

template <typename T>
T squaredLength(const std::vector<T>& v) {
    T sum = 0;
    for (T x : v) sum += x * x;
    return sum;
}

template <typename T>
bool normalize(std::vector<T>& v) {
    if (v.empty()) return false;
    const T k = T(1) / std::sqrt(squaredLength(v));
    // An overflowing sum of squares gives k = 0, which would zero the vector: refused as well.
    if (!std::isfinite(k) || k == T(0)) return false;
    for (T& x : v) x *= k;
    return true;
}

}  // namespace

float vectorLength(const std::vector<float>& v) {
    return std::sqrt(squaredLength(v));
}

double vectorLength(const std::vector<double>& v) {
    return std::sqrt(squaredLength(v));
}

bool vectorNormalize(std::vector<float>& v) {
    return normalize(v);
}

bool vectorNormalize(std::vector<double>& v) {
    return normalize(v);
}

void vectorScale(std::vector<float>& v, float s) {
    for (float& x : v) x *= s;
}

void vectorScale(std::vector<double>& v, double s) {
    for (double& x : v) x *= s;
}

void vectorAddWithScale(std::vector<float>& vecRes, const std::vector<float>& vecToAdd, float s) {
    VK_CHECK(vecRes.size() <= vecToAdd.size(), "vector vecRes cannot be longer than vecToAdd");
    for (std::size_t i = 0; i < vecRes.size(); ++i) vecRes[i] = std::fma(s, vecToAdd[i], vecRes[i]);
}

Eigen::Vector3f projectVectorOnBasicPlane(const Eigen::Vector3f& normal, const Eigen::Vector3f& v) {
    return v - normal * normal.dot(v);
}

bool isFiniteV3f(const Eigen::Vector3f& v) {
    return v.allFinite();
}

bool isFiniteQf(const Eigen::Quaternionf& q) {
    return q.coeffs().allFinite();
}

Eigen::Vector3f multiplyByComponents(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return a.cwiseProduct(b);
}

Eigen::Vector3f divideByComponents(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return a.cwiseQuotient(b);
}

const Eigen::Vector3f& unitVector(std::size_t i) {
    static const std::array<Eigen::Vector3f, 3> axes = {Eigen::Vector3f::UnitX(), Eigen::Vector3f::UnitY(),
                                                        Eigen::Vector3f::UnitZ()};
    if (i >= axes.size()) throw std::out_of_range("array::at");
    return axes[i];
}

}  // namespace common
