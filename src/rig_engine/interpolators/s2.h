#pragma once

#include <Eigen/Core>

// The sphere of directions as a manifold, so that splines can treat directions like vectors.
// Tangent vectors at a point are Vector3f. Pure single-precision functions that never fail;
// degenerate inputs give what the formulas give.
namespace rig_engine::interpolators {

// A 3-vector taken as a direction and a length. lerp and exp carry the length along; log
// and parallel_transport ignore it.
class S2 {
public:
    S2() : vector_(Eigen::Vector3f::Zero()) {}
    S2(const Eigen::Vector3f& vector) : vector_(vector) {}
    S2(float x, float y, float z) : vector_(x, y, z) {}

    // The vector: direction times length.
    const Eigen::Vector3f& vector() const { return vector_; }
    float x() const { return vector_.x(); }
    float y() const { return vector_.y(); }
    float z() const { return vector_.z(); }

private:
    Eigen::Vector3f vector_;
};

// The tangent at a pointing to b, of length the angle between their directions (radians).
Eigen::Vector3f log(const S2& a, const S2& b);
// a moved along the tangent v by t times its length (radians), keeping a's length; a zero v
// leaves a unchanged.
S2 exp(const S2& a, const Eigen::Vector3f& v, float t);
// v turned by the shortest rotation from a's direction to b's.
Eigen::Vector3f parallel_transport(const S2& a, const S2& b, const Eigen::Vector3f& v);
// The direction a fraction t of the way from a's to b's, at the length interpolated between
// theirs. A vector shorter than 1e-6 has no direction: the result is then t·b or (1 − t)·a.
S2 lerp(const S2& a, const S2& b, float t);
// v without its component along a; a zero a gives non-finite components.
Eigen::Vector3f proj(const Eigen::Vector3f& v, const S2& a);

}  // namespace rig_engine::interpolators
