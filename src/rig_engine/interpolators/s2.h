#pragma once

#include <Eigen/Core>

namespace rig_engine::interpolators {

// A 3-vector taken as a direction and a length.
class S2 {
public:
    S2() : vector_(Eigen::Vector3f::Zero()) {}
    S2(const Eigen::Vector3f& vector) : vector_(vector) {}

    // The vector: direction times length.
    const Eigen::Vector3f& vector() const { return vector_; }

private:
    Eigen::Vector3f vector_;
};

// Turns a's direction toward b's by the fraction t of the rotation between them and
// interpolates the length linearly. A vector shorter than 1e-6 has no direction: the
// result is then t·b or (1 − t)·a.
S2 lerp(const S2& a, const S2& b, float t);

}  // namespace rig_engine::interpolators
