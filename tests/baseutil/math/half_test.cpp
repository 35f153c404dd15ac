#include "common/math/half.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "common/math/compressed_quaternion.h"
#include "support/python_reference.h"

namespace {

using common::CompressedQuaternion;
using common::Half;

bool isNaNPattern(std::uint16_t h) {
    return (h & 0x7C00) == 0x7C00 && (h & 0x03FF) != 0;
}

struct HalfCase {
    float value;
    std::uint16_t bits;
};

void PrintTo(const HalfCase& c, std::ostream* os) {
    *os << c.value << " -> 0x" << std::hex << c.bits << std::dec;
}

class HalfFromFloatTest : public ::testing::TestWithParam<HalfCase> {};
TEST_P(HalfFromFloatTest, Bits) {
    EXPECT_EQ(Half(GetParam().value).bits(), GetParam().bits) << GetParam().value;
}
INSTANTIATE_TEST_SUITE_P(Cases, HalfFromFloatTest,
                         ::testing::Values(HalfCase{1.0f, 0x3C00}, HalfCase{-2.0f, 0xC000}, HalfCase{65504.0f, 0x7BFF},
                                           HalfCase{65536.0f, 0x7C00}, HalfCase{1e-8f, 0x0000},
                                           HalfCase{0x1p-24f, 0x0001}, HalfCase{-0.0f, 0x8000},
                                           HalfCase{std::nextafter(1.0f, 0.0f), 0x3BFF},  // truncated
                                           HalfCase{65519.0f, 0x7BFF}, HalfCase{0x1p-14f, 0x0400},
                                           HalfCase{std::numeric_limits<float>::infinity(), 0x7C00},
                                           HalfCase{-std::numeric_limits<float>::infinity(), 0xFC00},
                                           HalfCase{std::numeric_limits<float>::quiet_NaN(), 0x7E00}));

TEST(HalfTest, NaNStaysNaN) {
    // A payload only in the low 13 bits must not turn into infinity.
    const Half h(std::bit_cast<float>(0x7F800001u));
    EXPECT_TRUE(isNaNPattern(h.bits()));
    EXPECT_TRUE(std::isnan(h.toFloat()));
    EXPECT_EQ(Half(std::bit_cast<float>(0xFF800001u)).bits() & 0x8000, 0x8000);
}

TEST(HalfTest, EveryPatternRoundTrips) {
    for (std::uint32_t h = 0; h < 0x10000; ++h) {
        const auto bits = static_cast<std::uint16_t>(h);
        if (isNaNPattern(bits)) {
            EXPECT_TRUE(std::isnan(Half::fromBits(bits).toFloat()));
            continue;
        }
        EXPECT_EQ(Half(Half::fromBits(bits).toFloat()).bits(), bits) << h;
    }
}

TEST(HalfTest, TruncatesTowardZero) {
    // Over a sample of floats in the half range, the half is the nearest one not larger in magnitude.
    for (std::uint32_t f = 0x33000000u; f < 0x477FF000u; f += 251) {
        const float value = std::bit_cast<float>(f);
        const Half h(value);
        EXPECT_LE(h.toFloat(), value);
        EXPECT_GT(Half::fromBits(static_cast<std::uint16_t>(h.bits() + 1)).toFloat(), value);
        EXPECT_EQ(Half(-value).bits(), h.bits() | 0x8000);
    }
}

// NumPy's float16 is an independent reference for the exact half-to-float conversion.
TEST(HalfTest, ToFloatMatchesNumpyForAllPatterns) {
    const auto out = vk_test::runPython(R"(
import numpy as np
bits = np.arange(65536, dtype=np.uint32).astype(np.uint16)
f = bits.view(np.float16).astype(np.float32).view(np.uint32)
print('\n'.join(str(int(x)) for x in f))
)",
                                        {});
    ASSERT_EQ(out.size(), 65536u);
    for (std::uint32_t h = 0; h < 0x10000; ++h) {
        const auto ours = std::bit_cast<std::uint32_t>(Half::fromBits(static_cast<std::uint16_t>(h)).toFloat());
        const auto numpy = static_cast<std::uint32_t>(out[h]);
        if (isNaNPattern(static_cast<std::uint16_t>(h))) {
            EXPECT_TRUE(std::isnan(std::bit_cast<float>(ours))) << h;
        } else {
            ASSERT_EQ(ours, numpy) << h;
        }
    }
}

TEST(CompressedQuaternionTest, IdentityAndSignFolding) {
    const CompressedQuaternion identity{Eigen::Quaternionf::Identity()};
    float a, b, c;
    EXPECT_EQ(identity.excludeMaxComponent(Eigen::Quaternionf::Identity(), a, b, c), 3);
    const auto words = identity.words();
    EXPECT_EQ(words[0] >> 13, 3);
    const std::uint32_t c0 = ((words[0] & 0x1FFFu) << 2) | (words[1] >> 14);
    const std::uint32_t c1 = ((words[1] & 0x3FFFu) << 1) | (words[2] >> 15);
    const std::uint32_t c2 = words[2] & 0x7FFFu;
    EXPECT_EQ(c0, 16383u);
    EXPECT_EQ(c1, 16383u);
    EXPECT_EQ(c2, 16383u);
    const Eigen::Quaternionf back = identity.toQuaternion();
    for (float v : {back.x(), back.y(), back.z()}) EXPECT_NEAR(v, -2.2e-5f, 1e-6f);
    EXPECT_NEAR(back.w(), 1.0f, 1e-9f);
    EXPECT_EQ(CompressedQuaternion().words(), words);

    const CompressedQuaternion negated{Eigen::Quaternionf(-1, 0, 0, 0)};
    EXPECT_EQ(negated.words(), words);
    EXPECT_GT(negated.toQuaternion().w(), 0.0f);
}

TEST(CompressedQuaternionTest, TieDropsW) {
    const float h = std::sqrt(0.5f);
    float a, b, c;
    EXPECT_EQ(CompressedQuaternion().excludeMaxComponent(Eigen::Quaternionf(h, h, 0, 0), a, b, c), 3);
    EXPECT_EQ(CompressedQuaternion().excludeMaxComponent(Eigen::Quaternionf(0.5f, 0.1f, 0.6f, 0.6f), a, b, c), 2);
    EXPECT_EQ(CompressedQuaternion().excludeMaxComponent(Eigen::Quaternionf(0.3f, 0.1f, -0.7f, 0.6f), a, b, c), 1);
    EXPECT_EQ(a, -0.1f);  // kept x, z, w multiplied by the sign of the dropped y
    EXPECT_EQ(b, -0.6f);
    EXPECT_EQ(c, -0.3f);
    EXPECT_THROW(CompressedQuaternion(Eigen::Quaternionf(NAN, 0, 0, 0)), std::logic_error);
}

TEST(CompressedQuaternionTest, RoundTripsRandomRotations) {
    std::srand(3);
    for (int i = 0; i < 5000; ++i) {
        Eigen::Quaternionf q = Eigen::Quaternionf::UnitRandom();
        const CompressedQuaternion packed(q);
        const auto words = packed.words();
        EXPECT_EQ(words[0] & 0x8000, 0);
        const Eigen::Quaternionf back = CompressedQuaternion::fromWords(words[0], words[1], words[2]).toQuaternion();
        const float sign = back.dot(q) < 0.0f ? -1.0f : 1.0f;
        EXPECT_LT((back.coeffs() - sign * q.coeffs()).cwiseAbs().maxCoeff(), 1e-4f) << i;
        EXPECT_NEAR(back.norm(), 1.0f, 1e-4f);
    }
    // Damaged words never produce NaN.
    EXPECT_FALSE(std::isnan(CompressedQuaternion::fromWords(0x1FFF, 0xFFFF, 0xFFFF).toQuaternion().w()));
}

}  // namespace
