#pragma once

#include <Eigen/Core>

namespace common {

// Three bools (x, y, z), such as per-axis flags; a type of its own so that it is told apart
// from Eigen's bool vector where types are looked up by name.
class Vector3b : public Eigen::Matrix<bool, 3, 1, 0, 3, 1> {
public:
    using Base = Eigen::Matrix<bool, 3, 1, 0, 3, 1>;

    // All false.
    Vector3b() : Base(false, false, false) {}
    // The flags for x, y and z.
    Vector3b(bool x, bool y, bool z) : Base(x, y, z) {}
    // From any Eigen expression of three bools.
    template <typename OtherDerived>
    Vector3b(const Eigen::MatrixBase<OtherDerived>& other) : Base(other) {}
    // Assigns any Eigen expression of three bools.
    template <typename OtherDerived>
    Vector3b& operator=(const Eigen::MatrixBase<OtherDerived>& other) {
        Base::operator=(other);
        return *this;
    }
};

}  // namespace common
