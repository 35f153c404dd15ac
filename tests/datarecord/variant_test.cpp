#include "dto/variant.h"

#include <locale>
#include <string>

#include <gtest/gtest.h>

namespace dto {
namespace {

TEST(VariantTest, DefaultHoldsFalse) {
    const Variant value;
    EXPECT_EQ(value.which(), 0);
    EXPECT_FALSE(value.toType<bool>());
}

TEST(VariantTest, EachAlternativeKeepsItsIndex) {
    EXPECT_EQ(Variant(true).which(), 0);
    EXPECT_EQ(Variant(7).which(), 1);
    EXPECT_EQ(Variant(2.5).which(), 2);
    EXPECT_EQ(Variant(std::string("box")).which(), 3);
}

TEST(VariantTest, LiteralTextIsAString) {
    const Variant value("text");
    ASSERT_EQ(value.which(), 3);
    EXPECT_EQ(value.toType<std::string>(), "text");
}

TEST(VariantTest, NullTextIsRefused) {
    const char* text = nullptr;
    EXPECT_THROW(Variant{text}, std::invalid_argument);
}

TEST(VariantTest, ToTypeReadsOnlyTheHeldAlternative) {
    const Variant integer(3);
    EXPECT_EQ(integer.toType<int>(), 3);
    EXPECT_THROW(integer.toType<double>(), boost::bad_get);
    EXPECT_THROW(integer.toType<bool>(), boost::bad_get);
    EXPECT_THROW(integer.toType<std::string>(), boost::bad_get);

    const Variant real(1.0);
    EXPECT_EQ(real.toType<double>(), 1.0);
    EXPECT_THROW(real.toType<int>(), boost::bad_get);

    const Variant text("1");
    EXPECT_THROW(text.toType<int>(), boost::bad_get);
}

TEST(VariantTest, ToStringTable) {
    struct Case {
        Variant value;
        std::string text;
    };
    const Case cases[] = {
        {true, "1"},
        {false, "0"},
        {-42, "-42"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {1234567.0, "1.23457e+06"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {100000.0, "100000"},
        {1.0, "1"},
        {std::string("a b\tc"), "a b\tc"},
        {std::string(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text) << "alternative " << c.value.which();
    }
}

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(VariantTest, ToStringIgnoresTheGlobalLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string real = Variant(1234.5).toString();
    const std::string integer = Variant(1234567).toString();
    std::locale::global(previous);
    EXPECT_EQ(real, "1234.5");
    EXPECT_EQ(integer, "1234567");
}

TEST(VariantTest, EqualityComparesAlternativeAndValue) {
    EXPECT_EQ(Variant(1), Variant(1));
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(true), Variant(1));
    EXPECT_EQ(Variant("x"), Variant(std::string("x")));
}

}  // namespace
}  // namespace dto
