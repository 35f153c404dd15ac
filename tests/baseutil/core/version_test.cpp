#include "common/utils/version.h"

#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using common::Version;

TEST(VersionTest, ParsesAndWritesThreeNumbers) {
    struct Case {
        std::string text;
        Version expected;
    };
    const Case cases[] = {
        {"4.2.1", {4, 2, 1}},
        {"0.0.0", {0, 0, 0}},
        {"007.010.2147483647", {7, 10, 2147483647}},
        {"notes\n1.10.0\nmore", {1, 10, 0}},
        {"1.2.3\n", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const Version parsed = Version::fromString(c.text);
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
    EXPECT_EQ(Version::fromString("4.2.1").toString(), "4.2.1");
    EXPECT_EQ((Version{-1, 20, 3}).toString(), "-1.20.3");
    EXPECT_EQ(Version(1, 2, 3).patch, 3);
}

TEST(VersionTest, RejectsOtherShapes) {
    for (const std::string text : {"4.2", "4.2.x", "", "v4.2.1", "4.2.1.0", "-1.2.3", " 4.2.1", "4..2.1"}) {
        try {
            Version::fromString(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Version string: " + text + " has the wrong format");
        }
    }
    EXPECT_THROW(Version::fromString("1.99999999999.0"), std::out_of_range);
}

TEST(VersionTest, RefusesSeparatorsOtherThanDots) {
    for (const std::string text : {"12345", "4-2-1", "4 2 1", "4.2-1", "4/2.1", "1.2\n3", "4.2.1x",
                                   "4\xc3\xa4"
                                   "2.1"}) {
        try {
            const Version parsed = Version::fromString(text);
            ADD_FAILURE() << "accepted " << text << " as " << parsed.toString();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Version string: " + text + " has the wrong format");
        }
    }
}

TEST(VersionTest, OrdersNumericallyFieldByField) {
    EXPECT_LT(Version::fromString("1.9.5"), Version::fromString("1.10.0"));
    EXPECT_LT((Version{1, 2, 3}), (Version{1, 2, 4}));
    EXPECT_LT((Version{-1, 9, 9}), (Version{0, 0, 0}));
    EXPECT_GT((Version{2, 0, 0}), (Version{1, 99, 99}));
    EXPECT_EQ((Version{1, 2, 3}) <=> (Version{1, 2, 3}), std::strong_ordering::equal);
    EXPECT_NE((Version{1, 2, 3}), (Version{1, 3, 2}));

    const std::map<Version, std::string> converters = {{{1, 10, 0}, "c"}, {{1, 9, 5}, "b"}, {{0, 1, 0}, "a"}};
    std::string order;
    for (const auto& [version, name] : converters) order += name;
    EXPECT_EQ(order, "abc");
}

}  // namespace
