#include "domain/scene/additive_layers/layer.h"

#include <algorithm>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "common/zvk_exception.h"

namespace domain::scene::additive_layers {

Layer Layer::makeCopy() const {
    if (!animation) {
        throw common::ZvkException("Layer::makeCopy: no animation");
    }
    Layer copy;
    copy.id = id;
    copy.name = name;
    copy.animation = std::make_unique<model::Animation_frames>(*animation);
    copy.layers = layers;
    copy.interpolator = interpolator;
    copy.enabled = enabled;
    copy.weight = weight;
    copy.type = type;
    copy.trackWeights = trackWeights;
    copy.boundsBegin = boundsBegin;
    copy.boundsEnd = boundsEnd;
    copy.boundsActive = boundsActive;
    return copy;
}

namespace {

template <std::size_t I>
void neutralOf(model::Data_value_storage& frame) {
    using T = model::data_value_type_t<I>;
    auto& values = std::get<I>(frame);
    const auto value = std::get<T>(defaultValue(I));
    std::fill(values.begin(), values.end(), value);
}

template <std::size_t... I>
void neutral(model::Data_value_storage& frame, std::index_sequence<I...>) {
    (neutralOf<I>(frame), ...);
}

}  // namespace

model::DataValue defaultValue(std::uint64_t type) {
    switch (type) {
        case 0:
            return false;
        case 1:
            return 0;
        case 2:
            return 0.0f;
        case 3:
            return Eigen::Vector3f::Zero().eval();
        case 4:
            return Eigen::Vector4f::Zero().eval();
        case 5:
            return math::Rotation(Eigen::Vector3f::Zero().eval());
        case 6:
            return Eigen::Matrix3f::Zero().eval();
        case 7:
            return Eigen::Matrix4f::Zero().eval();
        case 8:
            return Eigen::Quaternionf(1.0f, 0.0f, 0.0f, 0.0f);
        case 9:
            return std::string();
        default:
            return common::Vector3b(false, false, false);
    }
}

void setDefaultValues(model::Animation_frames& animation) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, animation.size()), [&](const auto& range) {
        for (std::size_t f = range.begin(); f != range.end(); ++f) {
            neutral(animation[f], std::make_index_sequence<model::data_value_type_count>{});
        }
    });
}

}  // namespace domain::scene::additive_layers
