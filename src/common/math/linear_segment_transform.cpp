#include "common/math/linear_segment_transform.h"

#include <cmath>

namespace math {

LinearSegmentTransform::LinearSegmentTransform(float fromStart, float fromEnd, float toStart, float toEnd)
    : fromStart_(fromStart),
      toStart_(toStart),
      scale_(fromEnd != fromStart && toEnd != toStart ? (toEnd - toStart) / (fromEnd - fromStart) : 1.0f),
      inverseScale_(1.0f / scale_) {}

float LinearSegmentTransform::transform(float x) const {
    return std::fma(scale_, x - fromStart_, toStart_);
}

float LinearSegmentTransform::transformInverse(float y) const {
    return fromStart_ + inverseScale_ * (y - toStart_);
}

}  // namespace math
