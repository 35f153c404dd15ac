#include "domain/scene/model/value_equality.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace domain::scene::model {

namespace {
constexpr float kTolerance = 0.001f;

bool quaternionsEqual(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b) {
    // Eigen's inverse is the zero quaternion for a zero input, as wanted here.
    const Eigen::Quaternionf d = a.inverse() * b;
    return 2.f * std::atan2(d.vec().norm(), std::abs(d.w())) < kTolerance;
}

template <class Matrix>
bool matricesEqual(const Matrix& a, const Matrix& b) {
    // 1.0000001e-6 is 0.001 squared in single precision; not a strict comparison.
    return (a - b).squaredNorm() <= std::min(a.squaredNorm(), b.squaredNorm()) * 1.0000001e-6f;
}

struct Equal {
    bool operator()(bool a, bool b) const { return a == b; }
    bool operator()(int a, int b) const { return a == b; }
    bool operator()(float a, float b) const { return std::abs(a - b) < kTolerance; }
    bool operator()(const Eigen::Vector3f& a, const Eigen::Vector3f& b) const { return (a - b).norm() < kTolerance; }
    bool operator()(const Eigen::Vector4f& a, const Eigen::Vector4f& b) const { return (a - b).norm() < kTolerance; }
    bool operator()(const math::Rotation& a, const math::Rotation& b) const {
        return quaternionsEqual(a.toQuaternion(), b.toQuaternion());
    }
    bool operator()(const Eigen::Matrix3f& a, const Eigen::Matrix3f& b) const { return matricesEqual(a, b); }
    bool operator()(const Eigen::Matrix4f& a, const Eigen::Matrix4f& b) const { return matricesEqual(a, b); }
    bool operator()(const Eigen::Quaternionf& a, const Eigen::Quaternionf& b) const { return quaternionsEqual(a, b); }
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const common::Vector3b& a, const common::Vector3b& b) const { return a == b; }
    template <class A, class B>
    bool operator()(const A&, const B&) const {
        return false;
    }
};
}  // namespace

bool dataEqual(const Data::Value& a, const Data::Value& b) {
    return std::visit(Equal{}, a, b);
}

bool settingEqual(const Setting::Value& a, const Setting::Value& b) {
    return a.index() == b.index() && a == b;
}

}  // namespace domain::scene::model
