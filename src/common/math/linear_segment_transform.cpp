#include "common/math/linear_segment_transform.h"

#include <cmath>

namespace math {

LinearSegmentTransform::LinearSegmentTransform(float fromStart, float fromEnd, float toStart, float toEnd)
    : m_fromStart(fromStart),
      m_toStart(toStart),
      m_scale(fromEnd != fromStart && toEnd != toStart ? (toEnd - toStart) / (fromEnd - fromStart) : 1.0f),
      m_inverseScale(1.0f / m_scale) {}

float LinearSegmentTransform::transform(float x) const {
    return std::fma(m_scale, x - m_fromStart, m_toStart);
}

float LinearSegmentTransform::transformInverse(float y) const {
    return m_fromStart + m_inverseScale * (y - m_toStart);
}

}  // namespace math
