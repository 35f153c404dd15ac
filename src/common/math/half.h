#pragma once

#include <cstdint>

namespace common {

// An IEEE 754 binary16 number (1 sign, 5 exponent bits with bias 15, 10 mantissa bits),
// for compact binary animation data.
class Half {
public:
    // Zero.
    Half() = default;
    // The float with its mantissa truncated (not rounded); too large gives infinity, too small zero.
    explicit Half(float value);

    // The half with the given bit pattern, as read from a stream.
    static Half fromBits(std::uint16_t bits);

    // The exact float value (subnormals, infinities and NaNs included).
    float toFloat() const;
    // The raw bit pattern, for writing to a stream.
    std::uint16_t bits() const { return bits_; }

private:
    std::uint16_t bits_ = 0;
};

}  // namespace common
