#pragma once

#include <array>
#include <cstdint>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace common {

// A unit quaternion in 48 bits by the smallest-three method: the largest component is dropped
// and rebuilt from unit length. Bits, most significant first: one 0 bit, the 2-bit index of the
// dropped component (0 x, 1 y, 2 z, 3 w), then three 15-bit codes of the kept components in
// x, y, z, w order.
class CompressedQuaternion {
public:
    // The identity.
    CompressedQuaternion();
    // Packs q, which must be of unit length; throws std::logic_error for a NaN component.
    explicit CompressedQuaternion(const Eigen::Quaternionf& q);

    // The packed value with the given words, as read from a stream.
    static CompressedQuaternion fromWords(std::uint16_t w0, std::uint16_t w1, std::uint16_t w2);

    // Unpacks to a quaternion with a non-negative rebuilt component.
    Eigen::Quaternionf toQuaternion() const;
    // The three words w0, w1, w2, for writing to a stream.
    const std::array<std::uint16_t, 3>& words() const { return words_; }

    // Index of the component to drop (largest magnitude; ties prefer w, z, y, x) and the three
    // kept components in order, each multiplied by the sign of the dropped one.
    int excludeMaxComponent(const Eigen::Quaternionf& q, float& a, float& b, float& c) const;

private:
    std::array<std::uint16_t, 3> words_;
};

}  // namespace common
