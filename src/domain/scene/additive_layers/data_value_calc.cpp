#include "domain/scene/additive_layers/data_value_calc.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Geometry>

#include "common/math/rotation_utils.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/scene.h"

namespace domain::scene::additive_layers {

namespace {

using Value = model::Data::Value;
using model::Animation_frames;
using Slot = DataValueCalc::Slot;

template <class T>
const T& read(const Animation_frames& animation, std::size_t frame, const Slot& slot) {
    return model::values<T>(animation.at(frame)).at(slot.typeRank);
}

bool isNaN(const Value& value) {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                return std::isnan(v);
            } else if constexpr (std::is_same_v<T, math::Rotation>) {
                return v.toQuaternion().coeffs().hasNaN();
            } else if constexpr (std::is_same_v<T, Eigen::Quaternionf>) {
                return v.coeffs().hasNaN();
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string> ||
                                 std::is_same_v<T, common::Vector3b>) {
                return false;
            } else {
                return v.hasNaN();
            }
        },
        value);
}

Eigen::Quaternionf inv(const Eigen::Quaternionf& q) {
    return q.inverse();
}

Eigen::Quaternionf expOf(const Eigen::Vector3f& v) {
    const float angle = v.norm();
    if (angle < 1e-6f) {
        return Eigen::Quaternionf::Identity();
    }
    return Eigen::Quaternionf(Eigen::AngleAxisf(angle, v / angle));
}

Eigen::Vector3f normalOf(const Eigen::Vector3f& d) {
    return d.squaredNorm() > 0.0f ? Eigen::Vector3f(d / d.norm()) : d;
}

// The rotation vector of the shortest arc from direction a to direction b.
Eigen::Vector3f arc(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    const Eigen::Quaternionf q = Eigen::Quaternionf::FromTwoVectors(a, b);
    const Eigen::AngleAxisf aa(q);
    return aa.axis() * aa.angle();
}

// Spherical extrapolation from a through b to parameter t, normalised.
Eigen::Quaternionf nslerp(const Eigen::Quaternionf& a, Eigen::Quaternionf b, float t) {
    float d = a.dot(b);
    if (d < 0.0f) {
        b.coeffs() = -b.coeffs();
        d = a.dot(b);
    }
    float ca = 1.0f - t;
    float cb = t;
    const float one = 1.0f - Eigen::NumTraits<float>::epsilon();
    if (d < one) {
        const float theta = std::acos(std::min(d, 1.0f));
        const float s = std::sqrt(1.0f - d * d);
        ca = std::sin((1.0f - t) * theta) / s;
        cb = std::sin(t * theta) / s;
    }
    Eigen::Quaternionf m(ca * a.coeffs() + cb * b.coeffs());
    const float n2 = m.squaredNorm();
    if (n2 > 0.0f) {
        m.coeffs() /= std::sqrt(n2);
    }
    return m;
}

template <class F>
std::optional<Value> forLinear(std::uint64_t type, F&& f) {
    switch (type) {
        case 2:
            return f(float{});
        case 3:
            return f(Eigen::Vector3f{});
        case 4:
            return f(Eigen::Vector4f{});
        case 6:
            return f(Eigen::Matrix3f{});
        case 7:
            return f(Eigen::Matrix4f{});
        default:
            return std::nullopt;
    }
}

template <class T>
T evaluated(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v;
    } else {
        return v.eval();
    }
}

}  // namespace

DataValueCalc::DataValueCalc(const Manager& manager, int layerIndex)
    : manager_(manager),
      index_(layerIndex),
      weights_(manager.getDynamicWeightProcessor()->createWeightGetter(layerIndex)),
      layer_(manager.getLayer(layerIndex)),
      topology_(manager.getScene().getTopology()) {}

bool DataValueCalc::isSupported(const model::Data& data) const {
    return data.mode == model::Data::Mode::Animation && dataTypeIsSupported(data.type);
}

bool DataValueCalc::weightIsZeroForFrame(std::size_t frame) const {
    return weights_.getWeight(frame, nullptr) == 0.0f;
}

DataValueCalc::Slot DataValueCalc::slotOf(const model::Data& data) const {
    Slot slot;
    slot.id = data.id;
    slot.type = data.type;
    slot.lerp = data.lerpMode;
    slot.supported = isSupported(data);
    slot.typeRank = model::access::type_rank::get(data.id, topology_);
    return slot;
}

std::optional<Value> DataValueCalc::calcRes(const model::Data& data, std::size_t frame) const {
    return calcRes(slotOf(data), frame);
}
std::optional<Value> DataValueCalc::calcBlendRes(const model::Data& data, std::size_t frame) const {
    return calcBlendRes(slotOf(data), frame);
}
std::optional<Value> DataValueCalc::calcDelta(const model::Data& data, std::size_t frame, bool above) const {
    return calcDelta(slotOf(data), frame, above);
}
std::optional<Value> DataValueCalc::calcBlend(const model::Data& data, std::size_t frame, bool above) const {
    return calcBlend(slotOf(data), frame, above);
}

std::optional<std::pair<float, Value>> DataValueCalc::weightAndValue(const Slot& slot, std::size_t frame) const {
    const float w = weights_.getWeight(frame, &slot.id);
    if (w == 0.0f) {
        return std::nullopt;
    }
    const auto& own = *layer_.animation;
    if (own.empty()) {
        throw std::out_of_range("vector::at invalid subscript");
    }
    const std::size_t k = std::min(frame, own.size() - 1);
    Value v = model::access::data_value::getByTypeRank(slot.typeRank, slot.type, own[k]);
    if (isNaN(v)) {
        return std::nullopt;
    }
    return std::pair{w, std::move(v)};
}

std::optional<Value> DataValueCalc::calcRes(const Slot& slot, std::size_t frame) const {
    if (!dataTypeIsSupported(slot.type)) return std::nullopt;
    auto wv = weightAndValue(slot, frame);
    if (!wv) return std::nullopt;
    const float w = wv->first;
    const Value& value = wv->second;
    const bool base = index_ < 0;
    if (slot.type == 5) {
        const Eigen::Quaternionf v = std::get<math::Rotation>(value).toQuaternion();
        if (base) return Value(math::Rotation(math::scaleRotationByAngle(w, v)));
        const auto& r = read<math::Rotation>(manager_.getResultAnimation(), frame, slot).toQuaternion();
        return Value(math::Rotation(Eigen::Quaternionf(r * math::scaleRotationByAngle(w, v))));
    }
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Empty) return std::nullopt;
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Spherical) {
        const auto& v = std::get<Eigen::Vector3f>(value);
        if (base) return Value(Eigen::Vector3f(w * v));
        const auto& r = read<Eigen::Vector3f>(manager_.getResultAnimation(), frame, slot);
        return Value(Eigen::Vector3f(expOf(w * v) * r));
    }
    return forLinear(slot.type, [&](auto tag) -> std::optional<Value> {
        using T = decltype(tag);
        const auto& v = std::get<T>(value);
        if (base) return Value(evaluated<T>(w * v));
        const auto& r = read<T>(manager_.getResultAnimation(), frame, slot);
        return Value(evaluated<T>(r + w * v));
    });
}

std::optional<Value> DataValueCalc::calcBlendRes(const Slot& slot, std::size_t frame) const {
    if (!dataTypeIsSupported(slot.type)) return std::nullopt;
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Empty) return std::nullopt;
    auto wv = weightAndValue(slot, frame);
    if (!wv) return std::nullopt;
    const float w = wv->first;
    const Value& value = wv->second;
    const auto& result = manager_.getResultAnimation();
    if (slot.type == 5) {
        const Eigen::Quaternionf v = std::get<math::Rotation>(value).toQuaternion();
        const Eigen::Quaternionf r = read<math::Rotation>(result, frame, slot).toQuaternion();
        return Value(math::Rotation(r.slerp(w, v)));
    }
    return forLinear(slot.type, [&](auto tag) -> std::optional<Value> {
        using T = decltype(tag);
        const auto& v = std::get<T>(value);
        const auto& r = read<T>(result, frame, slot);
        return Value(evaluated<T>((1.0f - w) * r + w * v));
    });
}

std::optional<Value> DataValueCalc::calcDelta(const Slot& slot, std::size_t frame, bool above) const {
    if (!dataTypeIsSupported(slot.type)) return std::nullopt;
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Empty) return std::nullopt;
    auto wv = weightAndValue(slot, frame);
    if (!wv) return std::nullopt;
    const float w = wv->first;
    const Value& value = wv->second;
    const bool base = index_ < 0;
    const auto& result = manager_.getResultAnimation();
    const auto previous = [&]() -> const Animation_frames& { return manager_.getResultAnimationPrevious(); };
    if (slot.type == 5) {
        const Eigen::Quaternionf r = read<math::Rotation>(result, frame, slot).toQuaternion();
        if (above) {
            const Eigen::Quaternionf v = std::get<math::Rotation>(value).toQuaternion();
            return Value(math::Rotation(Eigen::Quaternionf(r * inv(math::scaleRotationByAngle(w, v)))));
        }
        if (base) return Value(math::Rotation(math::scaleRotationByAngle(1.0f / w, r)));
        const Eigen::Quaternionf p = read<math::Rotation>(previous(), frame, slot).toQuaternion();
        return Value(math::Rotation(math::scaleRotationByAngle(1.0f / w, Eigen::Quaternionf(inv(p) * r))));
    }
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Spherical) {
        const auto& r = read<Eigen::Vector3f>(result, frame, slot);
        if (above) {
            const auto& v = std::get<Eigen::Vector3f>(value);
            return Value(Eigen::Vector3f(expOf(-w * v) * r));
        }
        if (base) return Value(r);
        const auto& p = read<Eigen::Vector3f>(previous(), frame, slot);
        return Value(Eigen::Vector3f(arc(normalOf(p), normalOf(r)) / w));
    }
    return forLinear(slot.type, [&](auto tag) -> std::optional<Value> {
        using T = decltype(tag);
        const auto& r = read<T>(result, frame, slot);
        if (above) return Value(evaluated<T>(r - w * std::get<T>(value)));
        if (base) return Value(evaluated<T>(r / w));
        const auto& p = read<T>(previous(), frame, slot);
        return Value(evaluated<T>((r - p) / w));
    });
}

std::optional<Value> DataValueCalc::calcBlend(const Slot& slot, std::size_t frame, bool above) const {
    if (!dataTypeIsSupported(slot.type)) return std::nullopt;
    if (slot.type == 3 && slot.lerp == model::Data::Lerp_mode::Empty) return std::nullopt;
    auto wv = weightAndValue(slot, frame);
    if (!wv) return std::nullopt;
    const float w = wv->first;
    const Value& value = wv->second;
    if (above && w == 1.0f) return std::nullopt;
    const auto& result = manager_.getResultAnimation();
    const auto previous = [&]() -> const Animation_frames& { return manager_.getResultAnimationPrevious(); };
    if (slot.type == 5) {
        const Eigen::Quaternionf r = read<math::Rotation>(result, frame, slot).toQuaternion();
        if (above) {
            const Eigen::Quaternionf v = std::get<math::Rotation>(value).toQuaternion();
            return Value(math::Rotation(nslerp(v, r, 1.0f / (1.0f - w))));
        }
        const Eigen::Quaternionf p = read<math::Rotation>(previous(), frame, slot).toQuaternion();
        return Value(math::Rotation(nslerp(p, r, 1.0f / w)));
    }
    return forLinear(slot.type, [&](auto tag) -> std::optional<Value> {
        using T = decltype(tag);
        const auto& r = read<T>(result, frame, slot);
        if (above) return Value(evaluated<T>((r - w * std::get<T>(value)) / (1.0f - w)));
        const auto& p = read<T>(previous(), frame, slot);
        return Value(evaluated<T>((r - (1.0f - w) * p) / w));
    });
}

}  // namespace domain::scene::additive_layers
