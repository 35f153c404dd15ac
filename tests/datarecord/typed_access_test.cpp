#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dto/dto.h"
#include "dto/type_to_dto.h"
#include "recording_printer.h"

namespace dto::test {

struct Point {
    float x = 0.f;
    float y = 0.f;
};

}  // namespace dto::test

// A conversion added the way other libraries add theirs.
template <>
struct dto::TypeToDto<dto::test::Point> {
    static Dto toDto(const test::Point& point) {
        Dto record;
        record.setValue("x", point.x);
        record.setValue("y", point.y);
        return record;
    }
    static test::Point fromDto(const Dto& record) { return {record.value<float>("x"), record.value<float>("y")}; }
};

namespace dto {
namespace {

using test::eventsOf;
using ::testing::ElementsAre;

// Only the scalar kinds have a plain-value setter; anything else must be wrapped in a Dto on purpose.
template <class T>
concept PlainSettable = requires(Dto record, T value) {
    record.setValue("k", value);
};
static_assert(PlainSettable<bool> && PlainSettable<int> && PlainSettable<float> && PlainSettable<double>);
static_assert(PlainSettable<std::string> && PlainSettable<const char*> && PlainSettable<Variant>);
static_assert(!PlainSettable<char> && !PlainSettable<long> && !PlainSettable<std::vector<float>>);

TEST(TypedAccessTest, SetValueStoresTheMatchingAlternative) {
    Dto record;
    record.setValue("bool", true);
    record.setValue("int", 7);
    record.setValue("float", 0.5f);
    record.setValue("double", 0.25);
    record.setValue("string", std::string("s"));
    record.setValue("literal", "text");
    EXPECT_EQ(record.value("bool").value(), Variant(true));
    EXPECT_EQ(record.value("int").value(), Variant(7));
    EXPECT_EQ(record.value("float").value(), Variant(0.5));
    EXPECT_EQ(record.value("double").value(), Variant(0.25));
    EXPECT_EQ(record.value("string").value(), Variant("s"));
    EXPECT_EQ(record.value("literal").value(), Variant("text"));
    for (const char* key : {"bool", "int", "float", "double", "string", "literal"}) {
        EXPECT_EQ(record.value(key).dto(), nullptr) << key;
    }
}

TEST(TypedAccessTest, FloatsSurviveTheDoubleRoundTrip) {
    const float samples[] = {0.1f, -1.0f / 3.0f, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()};
    for (const float sample : samples) {
        Dto record;
        record.setValue("x", sample);
        EXPECT_EQ(record.value("x").value().toType<double>(), static_cast<double>(sample));
        EXPECT_EQ(record.value<float>("x"), sample);
    }
}

TEST(TypedAccessTest, ValueReadsTheExactAlternativeOnly) {
    Dto record;
    record.setValue("int", 1);
    record.setValue("double", 1.0);
    record.setValue("bool", true);
    record.setValue("text", "1");
    EXPECT_EQ(record.value<int>("int"), 1);
    EXPECT_EQ(record.value<double>("double"), 1.0);
    EXPECT_EQ(record.value<bool>("bool"), true);
    EXPECT_EQ(record.value<std::string>("text"), "1");

    EXPECT_THROW(record.value<float>("int"), boost::bad_get);
    EXPECT_THROW(record.value<double>("int"), boost::bad_get);
    EXPECT_THROW(record.value<int>("double"), boost::bad_get);
    EXPECT_THROW(record.value<bool>("int"), boost::bad_get);
    EXPECT_THROW(record.value<std::string>("bool"), boost::bad_get);
    EXPECT_THROW(record.value<float>("missing"), std::runtime_error);
}

TEST(TypedAccessTest, ReadingANodeAsAScalarThrowsTheNodesError) {
    Dto record;
    record.setValue("object", Dto());
    record.setValue("array", Dto::makeArray({}));
    try {
        record.value<float>("object");
        FAIL() << "an object read as a float";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Object::value() is invalid operation for Object dto");
    }
    EXPECT_THROW(record.value<float>("array"), std::runtime_error);
}

TEST(TypedAccessTest, FloatListsBecomeArraysOfDoubles) {
    const Dto flat = Dto::makeArray(std::vector<float>{1.5f, 0.1f});
    EXPECT_THAT(eventsOf(flat), ElementsAre("[", "value:1.5", "value:0.1", "]"));
    EXPECT_EQ(flat.values()[1].value(), Variant(static_cast<double>(0.1f)));
    EXPECT_EQ(flat.values<std::vector<float>>(), (std::vector<float>{1.5f, 0.1f}));

    const std::vector<std::vector<float>> rows = {{1.f, 2.f}, {}, {3.f}};
    const Dto nested = Dto::makeArray(rows);
    EXPECT_THAT(eventsOf(nested), ElementsAre("[", "[", "value:1", "value:2", "]", "[", "]", "[", "value:3", "]", "]"));
    EXPECT_EQ(nested.values<std::vector<std::vector<float>>>(), rows);

    EXPECT_TRUE(Dto::makeArray(std::vector<float>{}).values<std::vector<float>>().empty());
}

TEST(TypedAccessTest, ListReadsRejectWrongShapes) {
    // An int element is not a number of the float list.
    const Dto withInt = Dto::makeArray({Dto::makeValue(1.0), Dto::makeValue(2)});
    EXPECT_THROW(withInt.values<std::vector<float>>(), boost::bad_get);

    // A nested array where a number is expected.
    const Dto nested = Dto::makeArray(std::vector<std::vector<float>>{{1.f}});
    EXPECT_THROW(nested.values<std::vector<float>>(), std::runtime_error);

    // A number where a row is expected.
    const Dto flat = Dto::makeArray(std::vector<float>{1.f});
    try {
        flat.values<std::vector<std::vector<float>>>();
        FAIL() << "a number read as a row";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid dto in method Dto::values");
    }

    // Not an array at all.
    try {
        Dto().values<std::vector<float>>();
        FAIL() << "an object read as a list";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Object::values() is invalid operation for Object dto");
    }
}

TEST(TypedAccessTest, ConversionSpecialisationRoundTrips) {
    const Dto record = TypeToDto<test::Point>::toDto({0.1f, -2.f});
    EXPECT_THAT(eventsOf(record), ElementsAre("{", "key:x", "value:0.1", "key:y", "value:-2", "}"));
    const test::Point point = TypeToDto<test::Point>::fromDto(record);
    EXPECT_EQ(point.x, 0.1f);
    EXPECT_EQ(point.y, -2.f);
}

}  // namespace
}  // namespace dto
