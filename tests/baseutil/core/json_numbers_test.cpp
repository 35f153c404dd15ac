#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <cereal/types/vector.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/json/rapidjson.h"
#include "support/run_command.h"

namespace {

// Python's json module's reading of each text: "int <decimal>", "float <IEEE bits>" or
// "float inf".
std::vector<std::string> pythonReadings(const std::vector<std::string>& texts) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "vk_json_numbers_" + std::to_string(::getpid());
    const auto scriptPath = dir / (stem + ".py");
    const auto inputPath = dir / (stem + ".txt");
    std::ofstream(scriptPath) << R"(
import json, math, struct, sys
for line in open(sys.argv[1], encoding="ascii").read().splitlines():
    v = json.loads(line)
    if isinstance(v, int):
        print("int", v)
    elif math.isinf(v):
        print("float inf")
    else:
        print("float", struct.unpack("<Q", struct.pack("<d", v))[0])
)";
    {
        std::ofstream input(inputPath);
        for (const auto& text : texts) input << text << '\n';
    }
    const auto run = vk_test::runCommand(std::string(VK_PYTHON) + " " + scriptPath.string() + " " + inputPath.string());
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(inputPath);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.lines();
}

// Our reading of a one-number document in the same form; "refused" when it does not parse.
std::string ourReading(const std::string& text) {
    rapidjson::Document document;
    document.Parse(("[" + text + "]").c_str());
    if (document.HasParseError()) return "refused";
    const rapidjson::Value& value = document[0];
    if (value.IsUint64()) return "int " + std::to_string(value.GetUint64());
    if (value.IsInt64()) return "int " + std::to_string(value.GetInt64());
    if (std::isinf(value.GetDouble())) return "float inf";
    return "float " + std::to_string(std::bit_cast<std::uint64_t>(value.GetDouble()));
}

std::string zeros(std::size_t count) {
    return std::string(count, '0');
}

// Every JSON number form, read as Python's json module reads it: integers over the full
// 64-bit ranges, correctly rounded doubles from long, tiny, subnormal and huge texts.
TEST(JsonNumbers, ReadAsPythonReadsThem) {
    const std::vector<std::string> texts = {
        "0", "-0", "1", "-1", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "18446744073709551615", "0.0", "-0.0",
        "0.1", "0.30000000000000004", "1E5", "1e+5", "1.5e-3", "3.141592653589793238462643383279502884197",
        "9007199254740993.0", "123456789012345678901234567890.5", "0e-44", "1e-326", "-1e-326", "1e-400", "4.9e-324",
        "2.4703282292062328e-324", "2.4703282292062327e-324", "2.2250738585072011e-308", "2.2250738585072014e-308",
        "1.7976931348623157e308", "17976931348623157e292", "0.000001e-320",
        // RapidJSON's full-precision reader crashed on this one and misread its neighbours.
        "0." + zeros(333) + "12345678901234567", "0." + zeros(300) + "12345678901234567", "1" + zeros(30) + "e-350",
        "0." + zeros(1000) + "1e1300"};
    const auto python = pythonReadings(texts);
    ASSERT_EQ(python.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ourReading(texts[i]), python[i]) << texts[i];
}

// Integers outside 64 bits become the nearest double, as Python's float() of them.
TEST(JsonNumbers, IntegersBeyondSixtyFourBitsBecomeDoubles) {
    const std::vector<std::string> texts = {"18446744073709551616", "-9223372036854775809",
                                            "123456789012345678901234567890"};
    std::vector<std::string> floats;
    for (const auto& text : texts) floats.push_back(text + ".0");
    const auto python = pythonReadings(floats);
    ASSERT_EQ(python.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(ourReading(texts[i]), python[i]) << texts[i];
}

// Beyond the largest double the document does not parse (Python reads infinity); NaN and
// Infinity literals still read.
TEST(JsonNumbers, OverflowIsRefusedAndLiteralsRead) {
    for (const std::string text : {"1.7976931348623159e308", "17976931348623159e292", "-1e400", "1e99999"}) {
        EXPECT_EQ(ourReading(text), "refused") << text;
    }
    rapidjson::Document document;
    document.Parse("[NaN, Infinity, -Infinity, -Inf]");
    ASSERT_FALSE(document.HasParseError());
    EXPECT_TRUE(std::isnan(document[0].GetDouble()));
    EXPECT_EQ(document[1].GetDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(document[2].GetDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(document[3].GetDouble(), -std::numeric_limits<double>::infinity());
}

// Integers keep their kind through cereal's archive: int reads refuse a fraction, 64-bit
// extremes read exactly.
TEST(JsonNumbers, CerealReadsIntegerKindsAndExtremes) {
    std::istringstream in(R"({"a": 2147483647, "b": -9223372036854775808, "c": 18446744073709551615, "d": 5.0,
                              "e": 4294967296})");
    cereal::JSONInputArchive archive(in);
    int a = 0;
    std::int64_t b = 0;
    std::uint64_t c = 0;
    archive(cereal::make_nvp("a", a), cereal::make_nvp("b", b), cereal::make_nvp("c", c));
    EXPECT_EQ(a, std::numeric_limits<int>::max());
    EXPECT_EQ(b, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(c, std::numeric_limits<std::uint64_t>::max());
    int d = 0;
    EXPECT_THROW(archive(cereal::make_nvp("d", d)), cereal::RapidJSONException);
    int e = 0;
    EXPECT_THROW(archive(cereal::make_nvp("e", e)), cereal::RapidJSONException);
}

// Doubles written by cereal's archive read back bit for bit: random bit patterns cover
// normal and subnormal values of every exponent.
TEST(JsonNumbers, CerealDoublesRoundTripExactly) {
    std::mt19937_64 random(20240517);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  0.1,
                                  1.0 / 3.0};
    while (values.size() < 20000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    std::stringstream text;
    {
        cereal::JSONOutputArchive archive(text);
        archive(cereal::make_nvp("values", values));
    }
    std::vector<double> read;
    cereal::JSONInputArchive archive(text);
    archive(cereal::make_nvp("values", read));
    ASSERT_EQ(read.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read[i]), std::bit_cast<std::uint64_t>(values[i])) << values[i];
    }
}

// The number that crashed the full-precision reader, inside a file of other members.
TEST(JsonNumbers, LongFractionInsideAFileReads) {
    std::istringstream in(R"({"name": "x", "value": 0.)" + zeros(333) + R"(12345678901234567, "after": 7})");
    cereal::JSONInputArchive archive(in);
    std::string name;
    double value = 1;
    int after = 0;
    archive(cereal::make_nvp("name", name), cereal::make_nvp("value", value), cereal::make_nvp("after", after));
    EXPECT_EQ(name, "x");
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(after, 7);
}

}  // namespace
