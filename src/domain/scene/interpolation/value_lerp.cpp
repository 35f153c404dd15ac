#include "domain/scene/interpolation/value_lerp.h"

#include <algorithm>
#include <cmath>

#include "logger/scoped_logger.h"
#include "rig_engine/interpolators/s2.h"
#include "rig_engine/interpolators/s3.h"

namespace domain::scene::model {

namespace {
Eigen::Vector3f lerpVector(const Eigen::Vector3f& a, const Eigen::Vector3f& b, float t, Data::Lerp_mode mode) {
    if (mode == Data::Lerp_mode::Spherical) {
        return rig_engine::interpolators::lerp(rig_engine::interpolators::S2(a), rig_engine::interpolators::S2(b), t)
            .vector();
    }
    return {lerpScalar(a.x(), b.x(), t), lerpScalar(a.y(), b.y(), t), lerpScalar(a.z(), b.z(), t)};
}

// Interpolates the types that have an interpolation; everything else takes valueB.
Data::Value interpolate(const Data::Value& valueA, const Data::Value& valueB, float t, Data::Lerp_mode mode,
                        std::size_t type) {
    switch (type) {
        case data_value_index<float>():
            return lerpScalar(std::get<float>(valueA), std::get<float>(valueB), t);
        case data_value_index<Eigen::Vector3f>():
            return lerpVector(std::get<Eigen::Vector3f>(valueA), std::get<Eigen::Vector3f>(valueB), t, mode);
        case data_value_index<math::Rotation>():
            return lerpRotation(std::get<math::Rotation>(valueA), std::get<math::Rotation>(valueB), t);
        case data_value_index<Eigen::Quaternionf>():
            return rig_engine::interpolators::lerp(std::get<Eigen::Quaternionf>(valueA),
                                                   std::get<Eigen::Quaternionf>(valueB), t);
        default:
            return valueB;
    }
}
}  // namespace

float lerpScalar(float a, float b, float t) {
    if ((a <= 0.f && 0.f <= b) || (b <= 0.f && 0.f <= a)) {
        return t * b + (1.f - t) * a;
    }
    if (t == 1.f) {
        return b;
    }
    const float x = a + t * (b - a);
    return (t > 1.f) == (b > a) ? std::max(x, b) : std::min(x, b);
}

math::Rotation lerpRotation(const math::Rotation& a, const math::Rotation& b, float t) {
    if (t == 0.f) {
        return a;
    }
    if (t == 1.f) {
        return b;
    }
    const Eigen::Quaternionf qa = a.toQuaternion();
    const Eigen::Quaternionf qb = b.toQuaternion();
    const float d = qa.dot(qb);
    const float absD = std::abs(d);
    float wa = 1.f - t;
    float wb = t;
    if (absD < 0.99999988f) {
        const float theta = std::acos(absD);
        const float s = std::sqrt(1.f - absD * absD);
        wa = std::sin((1.f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    if (d < 0.f) {
        wb = -wb;
    }
    return math::Rotation(Eigen::Quaternionf(wa * qa.coeffs() + wb * qb.coeffs()));
}

Data::Value lerp(const Data& dataA, const Data::Value& valueA, const Data& dataB, const Data::Value& valueB, float t) {
    VK_CHECK(dataA.type == dataB.type, "lerp of data of different types");
    const auto type = dataA.type;
    const bool interpolable = type == data_value_index<bool>() || type == data_value_index<int>() ||
                              type == data_value_index<float>() || type == data_value_index<Eigen::Vector3f>() ||
                              type == data_value_index<math::Rotation>() ||
                              type == data_value_index<Eigen::Quaternionf>();
    if (dataA.lerpMode == Data::Lerp_mode::Empty || dataB.lerpMode == Data::Lerp_mode::Empty || !interpolable) {
        return valueB;
    }
    if (valueA.index() != type || valueB.index() != type) {
        throw std::bad_variant_access();
    }
    return interpolate(valueA, valueB, t, dataA.lerpMode, type);
}

Data::Value lerp(const Data::Value& valueA, const Data::Value& valueB, float t, Data::Lerp_mode lerpMode) {
    VK_CHECK(valueA.index() == valueB.index(), "lerp of values of different types");
    return interpolate(valueA, valueB, t, lerpMode, valueA.index());
}

}  // namespace domain::scene::model
