#include "common/math/sizes_interval.h"

#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

using math::SizesInterval;

TEST(SizesIntervalTest, EmptyAndSingle) {
    const SizesInterval empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.contains(0));
    EXPECT_TRUE(empty.insideIntervalInclusive(0));
    const SizesInterval single(3, 3);
    EXPECT_FALSE(single.empty());
    EXPECT_EQ(single.size(), 1u);
    EXPECT_TRUE(single.contains(3));
    EXPECT_FALSE(single.contains(4));
}

struct BinaryCase {
    SizesInterval a;
    SizesInterval b;
    SizesInterval expected;
};

void PrintTo(const SizesInterval& i, std::ostream* os) {
    if (i.empty()) {
        *os << "empty";
    } else {
        *os << i.start() << ".." << i.end();
    }
}

void PrintTo(const BinaryCase& c, std::ostream* os) {
    PrintTo(c.a, os);
    *os << " and ";
    PrintTo(c.b, os);
}

class UnionTest : public ::testing::TestWithParam<BinaryCase> {};
TEST_P(UnionTest, Unions) {
    const auto& c = GetParam();
    const SizesInterval u = SizesInterval::unionOverlapingIntervals(c.a, c.b);
    EXPECT_EQ(u, c.expected);
    EXPECT_EQ(u.empty(), c.expected.empty());
    if (u.empty()) {
        EXPECT_EQ(u.start(), 0u);
        EXPECT_EQ(u.end(), 0u);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, UnionTest,
                         ::testing::Values(BinaryCase{{0, 2}, {2, 5}, {0, 5}}, BinaryCase{{0, 2}, {3, 5}, {}},
                                           BinaryCase{{}, {4, 6}, {4, 6}}, BinaryCase{{4, 6}, {}, {4, 6}},
                                           BinaryCase{{}, {}, {}}, BinaryCase{{3, 9}, {4, 5}, {3, 9}}));

class IntersectTest : public ::testing::TestWithParam<BinaryCase> {};
TEST_P(IntersectTest, Intersects) {
    const auto& c = GetParam();
    const SizesInterval i = SizesInterval::intersectIntervals(c.a, c.b);
    EXPECT_EQ(i, c.expected);
    EXPECT_EQ(SizesInterval::isOverlap(c.a, c.b), !c.expected.empty());
}
INSTANTIATE_TEST_SUITE_P(Cases, IntersectTest,
                         ::testing::Values(BinaryCase{{0, 4}, {3, 9}, {3, 4}}, BinaryCase{{0, 2}, {3, 5}, {}},
                                           BinaryCase{{0, 2}, {2, 5}, {2, 2}}, BinaryCase{{}, {0, 5}, {}},
                                           BinaryCase{{1, 8}, {3, 4}, {3, 4}}));

TEST(SizesIntervalTest, Construction) {
    EXPECT_EQ(SizesInterval::constructInRightOrder(7, 2), SizesInterval(2, 7));
    EXPECT_TRUE(SizesInterval::safeConstruct(7, 2).empty());
    EXPECT_EQ(SizesInterval::safeConstruct(2, 7), SizesInterval(2, 7));
    EXPECT_EQ(SizesInterval::checkedConstruct(2, 7), SizesInterval(2, 7));
    try {
        SizesInterval::checkedConstruct(7, 2);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Interval is invalid! 7 2");
    }
}

TEST(SizesIntervalTest, Ordering) {
    // Empty intervals are equal whatever their stored bounds.
    const SizesInterval fromUnion = SizesInterval::unionOverlapingIntervals({0, 2}, {5, 6});
    EXPECT_EQ(fromUnion, SizesInterval());
    EXPECT_FALSE(SizesInterval() == SizesInterval(0, 0));
    EXPECT_TRUE(SizesInterval(1, 4) < SizesInterval(1, 5));
    EXPECT_TRUE(SizesInterval(2, 9) < SizesInterval(3, 4));
    EXPECT_FALSE(SizesInterval(3, 4) < SizesInterval(2, 9));
}

TEST(SizesIntervalDeathTest, ReversedBoundsFailTheCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto reversed = [] {
        vk_test::LogCapture capture;
        capture.echoToStderr = true;
        SizesInterval(5, 2);
    };
    EXPECT_DEATH(reversed(), "Check failed: \\[_start <= _end\\] Interval is invalid! 5 2");
}

}  // namespace
