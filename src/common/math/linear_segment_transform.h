#pragma once

namespace math {

// The linear map carrying one segment of a line onto another.
class LinearSegmentTransform {
public:
    // Maps fromStart..fromEnd onto toStart..toEnd; a degenerate segment on either side gives scale 1.
    LinearSegmentTransform(float fromStart, float fromEnd, float toStart, float toEnd);

    // toStart + scale·(x − fromStart).
    float transform(float x) const;
    // fromStart + (y − toStart)/scale.
    float transformInverse(float y) const;

private:
    float fromStart_;
    float toStart_;
    float scale_;
    float inverseScale_;
};

}  // namespace math
