#include "common/math/half.h"

#include <array>
#include <bit>

namespace common {

namespace {

// The table method of "Fast Half Float Conversions" (Jeroen van der Zijp, 2008), with its
// tables built at compile time.

struct FloatToHalfTables {
    std::array<std::uint16_t, 512> base{};
    std::array<std::uint8_t, 512> shift{};
};

constexpr FloatToHalfTables makeFloatToHalfTables() {
    FloatToHalfTables t;
    for (int i = 0; i < 256; ++i) {
        const int e = i - 127;
        std::uint16_t base = 0;
        std::uint8_t shift = 0;
        if (e < -24) {  // too small: zero
            base = 0x0000;
            shift = 24;
        } else if (e < -14) {  // subnormal
            base = static_cast<std::uint16_t>(0x0400 >> (-e - 14));
            shift = static_cast<std::uint8_t>(-e - 1);
        } else if (e <= 15) {  // normal
            base = static_cast<std::uint16_t>((e + 15) << 10);
            shift = 13;
        } else if (e < 128) {  // too large: infinity
            base = 0x7C00;
            shift = 24;
        } else {  // infinity and NaN keep the top mantissa bits
            base = 0x7C00;
            shift = 13;
        }
        t.base[i] = base;
        t.base[i | 0x100] = static_cast<std::uint16_t>(base | 0x8000);
        t.shift[i] = shift;
        t.shift[i | 0x100] = shift;
    }
    return t;
}

constexpr std::uint32_t subnormalMantissa(std::uint32_t i) {
    std::uint32_t m = i << 13;
    std::uint32_t e = 0;
    while ((m & 0x00800000u) == 0) {
        e -= 0x00800000u;
        m <<= 1;
    }
    m &= ~0x00800000u;
    e += 0x38800000u;
    return m | e;
}

struct HalfToFloatTables {
    std::array<std::uint32_t, 2048> mantissa{};
    std::array<std::uint16_t, 64> offset{};
    std::array<std::uint32_t, 64> exponent{};
};

constexpr HalfToFloatTables makeHalfToFloatTables() {
    HalfToFloatTables t;
    t.mantissa[0] = 0;
    for (std::uint32_t i = 1; i < 1024; ++i) t.mantissa[i] = subnormalMantissa(i);
    for (std::uint32_t i = 1024; i < 2048; ++i) t.mantissa[i] = 0x38000000u + ((i - 1024) << 13);
    for (std::uint32_t i = 0; i < 64; ++i) t.offset[i] = (i == 0 || i == 32) ? 0 : 1024;
    t.exponent[0] = 0;
    for (std::uint32_t i = 1; i < 31; ++i) t.exponent[i] = i << 23;
    t.exponent[31] = 0x47800000u;
    t.exponent[32] = 0x80000000u;
    for (std::uint32_t i = 33; i < 63; ++i) t.exponent[i] = 0x80000000u + ((i - 32) << 23);
    t.exponent[63] = 0xC7800000u;
    return t;
}

constexpr FloatToHalfTables kToHalf = makeFloatToHalfTables();
constexpr HalfToFloatTables kToFloat = makeHalfToFloatTables();

}  // namespace

Half::Half(float value) {
    const auto f = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t i = f >> 23;
    const std::uint32_t mantissa = f & 0x007FFFFFu;
    auto h = static_cast<std::uint32_t>(kToHalf.base[i]) + (mantissa >> kToHalf.shift[i]);
    // A NaN whose payload lies only in the dropped low bits would read as infinity; it keeps the
    // quiet bit instead so that it stays a NaN.
    const bool lostNaN = (f & 0x7F800000u) == 0x7F800000u && mantissa != 0 && (mantissa >> 13) == 0;
    h |= static_cast<std::uint32_t>(lostNaN) << 9;
    bits_ = static_cast<std::uint16_t>(h);
}

Half Half::fromBits(std::uint16_t bits) {
    Half h;
    h.bits_ = bits;
    return h;
}

float Half::toFloat() const {
    const std::uint32_t top = bits_ >> 10;
    const std::uint32_t f = kToFloat.mantissa[kToFloat.offset[top] + (bits_ & 0x3FFu)] + kToFloat.exponent[top];
    return std::bit_cast<float>(f);
}

}  // namespace common
