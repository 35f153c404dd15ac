#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/math/eigen_random_generator.h"
#include "common/math/random_utils.h"
#include "common/math/scalar_utils.h"
#include "common/math/vector_utils.h"
#include "support/log_capture.h"
#include "support/python_reference.h"

namespace {

struct QuadraticCase {
    float a, b, c;
    bool realPart;
    std::vector<float> roots;
};

void PrintTo(const QuadraticCase& q, std::ostream* os) {
    *os << q.a << " " << q.b << " " << q.c << (q.realPart ? " real part" : "");
}

class QuadraticTest : public ::testing::TestWithParam<QuadraticCase> {};
TEST_P(QuadraticTest, Roots) {
    const auto& c = GetParam();
    EXPECT_EQ(math::solveQuadraticEquationInRealPart(c.a, c.b, c.c, c.realPart), c.roots);
}
INSTANTIATE_TEST_SUITE_P(Cases, QuadraticTest,
                         ::testing::Values(QuadraticCase{1, -3, 2, false, {1, 2}},
                                           QuadraticCase{-1, 3, -2, false, {2, 1}}, QuadraticCase{1, 2, 5, false, {}},
                                           QuadraticCase{1, 2, 5, true, {-1}}, QuadraticCase{1, 2, 1, false, {-1}}));

TEST(ScalarUtilsTest, StepAndComparisons) {
    EXPECT_EQ(common::sqr(-3.0f), 9.0f);
    EXPECT_EQ(common::stepLinearFunc(5, 0, 10), 0.5f);
    EXPECT_EQ(common::stepLinearFunc(-1, 0, 10), 0.0f);
    EXPECT_EQ(common::stepLinearFunc(11, 0, 10), 1.0f);
    EXPECT_TRUE(common::isEqual(1.0, 1.05, 0.1));
    EXPECT_FALSE(common::isEqual(1.0, 1.1, 0.1 - 1e-12));

    const float next = std::nextafter(1.0f, 2.0f);
    EXPECT_TRUE(common::isEqualRelative(1.0f, next, 1, 0));
    EXPECT_FALSE(common::isEqualRelative(1.0f, next, 0, 0));
    EXPECT_TRUE(common::isEqualRelative(0.0f, -0.0f, 0, 0));
    EXPECT_FALSE(common::isEqualRelative(std::nextafter(0.0f, 1.0f), std::nextafter(0.0f, -1.0f), 4, 0));
    EXPECT_TRUE(common::isEqualRelative(1.0f, 1.5f, 0, 0.5f));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(common::isEqualRelative(inf, inf, 0, 0));
    EXPECT_FALSE(common::isEqualRelative(std::numeric_limits<float>::max(), inf, 1u << 31, 1e30f));
    EXPECT_FALSE(common::isEqualRelative(NAN, NAN, 1u << 31, 1e30f));
    EXPECT_FALSE(common::isEqualRelative(NAN, 1.0f, 1u << 31, 1e30f));
}

TEST(VectorUtilsTest, StandardVectors) {
    EXPECT_EQ(common::vectorLength(std::vector<float>{}), 0.0f);
    EXPECT_EQ(common::vectorLength(std::vector<double>{3, 4}), 5.0);
    std::vector<float> zero{0, 0, 0};
    EXPECT_FALSE(common::vectorNormalize(zero));
    EXPECT_EQ(zero, (std::vector<float>{0, 0, 0}));
    std::vector<float> empty;
    EXPECT_FALSE(common::vectorNormalize(empty));
    std::vector<double> v{0, 3, 4};
    ASSERT_TRUE(common::vectorNormalize(v));
    EXPECT_NEAR(v[1], 0.6, 1e-15);
    std::vector<float> huge{3e38f, 3e38f};
    EXPECT_FALSE(common::vectorNormalize(huge));  // the sum of squares overflows
    EXPECT_EQ(huge[0], 3e38f);
    common::vectorScale(v, 2.0);
    EXPECT_NEAR(v[2], 1.6, 1e-15);
    std::vector<float> res{1, 1};
    common::vectorAddWithScale(res, {1, 2, 3}, 2.0f);
    EXPECT_EQ(res, (std::vector<float>{3, 5}));
}

TEST(VectorUtilsDeathTest, LongerResultFailsTheCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto addLonger = [] {
        vk_test::LogCapture capture;
        capture.echoToStderr = true;
        std::vector<float> res{1, 2, 3};
        common::vectorAddWithScale(res, {1}, 1.0f);
    };
    EXPECT_DEATH(
        addLonger(),
        "Check failed: \\[vecRes.size\\(\\) <= vecToAdd.size\\(\\)\\] vector vecRes cannot be longer than vecToAdd");
}

TEST(VectorUtilsTest, Vector3fHelpers) {
    EXPECT_EQ(common::projectVectorOnBasicPlane({0, 1, 0}, {1, 2, 3}), Eigen::Vector3f(1, 0, 3));
    EXPECT_TRUE(common::isFiniteV3f({1, 2, 3}));
    EXPECT_FALSE(common::isFiniteV3f({1, NAN, 3}));
    EXPECT_FALSE(common::isFiniteQf(Eigen::Quaternionf(INFINITY, 0, 0, 0)));
    EXPECT_EQ(common::multiplyByComponents({1, 2, 3}, {2, 3, 4}), Eigen::Vector3f(2, 6, 12));
    EXPECT_EQ(common::divideByComponents({2, 6, 12}, {2, 3, 4}), Eigen::Vector3f(1, 2, 3));
    EXPECT_EQ(common::unitVector(1), Eigen::Vector3f::UnitY());
    EXPECT_EQ(&common::unitVector(2), &common::unitVector(2));
    EXPECT_THROW(common::unitVector(3), std::out_of_range);
}

TEST(RandomUtilsTest, CLibraryHelpersStayInRange) {
    std::srand(17);
    for (int i = 0; i < 1000; ++i) {
        const float f = common::randomFloat(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        EXPECT_LE(common::randomVector3f(0.5f).cwiseAbs().maxCoeff(), 0.5f);
        EXPECT_LT(common::randomSize(7), 7u);
        EXPECT_LT(common::randomInt(5), 5);
    }
}

TEST(EigenRandomGeneratorTest, SeededSequences) {
    common::EigenRandomGenerator a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.randomFloat(), b.randomFloat());

    // The cube's z takes the first engine output.
    std::mt19937 engine(9);
    const std::uint32_t first = engine();
    common::EigenRandomGenerator g(9);
    EXPECT_EQ(g.insideUnitCube().z(), common::EigenRandomGenerator::unitFloat(first));

    // The reference MT19937: the 10000th output of the default seed 5489 is 4123659995.
    common::EigenRandomGenerator reference(5489);
    for (int i = 1; i < 10000; ++i) reference.randomFloat();
    EXPECT_EQ(reference.randomFloat(), common::EigenRandomGenerator::unitFloat(4123659995u));
}

TEST(EigenRandomGeneratorTest, SeededSequenceIsEveryWordOverTwoToThe32) {
    // NumPy's legacy generator seeds MT19937 by the reference initialisation and gives its raw words;
    // the float is the one rounding of w / 2^32, and only a result of 1 moves below it.
    const std::string script = R"PY(
import sys
import numpy as np
seed, count = (int(v) for v in open(sys.argv[1]).read().split())
words = np.random.RandomState(seed)._bit_generator.random_raw(count).astype(np.uint32)
u = words.astype(np.float32) * np.float32(2.0 ** -32)
u[u >= np.float32(1)] = np.nextafter(np.float32(1), np.float32(0))
print(" ".join(repr(float(v)) for v in u))
)PY";
    for (const int seed : {42, 5489, -7}) {
        constexpr int kCount = 3000;
        const auto expected =
            vk_test::runPython(script, {static_cast<double>(static_cast<std::uint32_t>(seed)), double(kCount)});
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount));
        common::EigenRandomGenerator g(seed);
        int mismatches = 0;
        for (int i = 0; i < kCount; ++i) mismatches += g.randomFloat() != static_cast<float>(expected[i]) ? 1 : 0;
        EXPECT_EQ(mismatches, 0) << "seed " << seed;
    }
    // Words whose quotient rounds to 1, and the largest one that does not.
    for (const auto& [word, value] : std::vector<std::pair<std::uint32_t, float>>{{0xFFFFFFFFu, 1.0f - 0x1p-24f},
                                                                                  {0xFFFFFF80u, 1.0f - 0x1p-24f},
                                                                                  {0xFFFFFF7Fu, 1.0f - 0x1p-24f},
                                                                                  {0x7FFFFFFFu, 0.5f},
                                                                                  {0x000000FFu, 255 * 0x1p-32f},
                                                                                  {0x01000001u, 0x1p-8f}}) {
        EXPECT_EQ(common::EigenRandomGenerator::unitFloat(word), value) << word;
    }
}

TEST(EigenRandomGeneratorTest, UnitFloatsStayBelowOne) {
    EXPECT_EQ(common::EigenRandomGenerator::unitFloat(0), 0.0f);
    // The top words of the engine must not round up to 1.
    for (std::uint32_t w : {0xFFFFFFFFu, 0xFFFFFF80u, 0xFFFFFF7Fu}) {
        const float u = common::EigenRandomGenerator::unitFloat(w);
        EXPECT_LT(u, 1.0f);
        EXPECT_EQ(u, 1.0f - 0x1p-24f);
        EXPECT_LT(common::EigenRandomGenerator::scaleUnitFloat(u, 1.0f, 2.0f), 2.0f);
        EXPECT_LT(common::EigenRandomGenerator::scaleUnitFloat(u, -3.0f, 1e-3f), 1e-3f);
    }
    EXPECT_EQ(common::EigenRandomGenerator::scaleUnitFloat(0.5f, 2.0f, 4.0f), 3.0f);
}

TEST(EigenRandomGeneratorTest, DirectionsAndRotations) {
    common::EigenRandomGenerator g(1);
    for (int i = 0; i < 200; ++i) {
        const Eigen::Vector3f d = g.onUnitSphere();
        EXPECT_NEAR(d.norm(), 1.0f, 1e-6f);
        EXPECT_GE(d.minCoeff(), 0.0f);
        const Eigen::Quaternionf q = g.randomRotation(0.5f);
        EXPECT_NEAR(q.norm(), 1.0f, 1e-6f);
        EXPECT_LE(Eigen::AngleAxisf(q).angle(), 0.5f + 1e-5f);
        const float f = g.randomFloat(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
    }
}

}  // namespace
