#pragma once

// The one way into RapidJSON and cereal's JSON archives for the whole project.
//
// RapidJSON checks its preconditions (a string read from a number, a member looked up in
// an array, a malformed document's root) with RAPIDJSON_ASSERT, which defaults to assert():
// compiled out in release builds, so malformed input would read out of bounds. cereal's JSON
// archive redefines it to throw cereal::RapidJSONException, but only when it is seen first.
// RapidJSON is header-only, so a translation unit that saw the default definition would also
// compile its own, non-throwing copies of the same inline functions. Every file that uses
// RapidJSON includes this header instead of RapidJSON's or cereal's JSON headers.
//
// Parsing is iterative: the recursive parser overflows the stack on deeply nested input
// (a million brackets), which file text must never be able to do.
//
// Numbers are not converted by RapidJSON: its full-precision path (kParseFullPrecisionFlag)
// crashes on some long fractions and misreads tiny values ("0e-44", "1e-326"), and its fast
// path is off by a few units in the last place. RapidJSON hands the number text over
// instead (kParseNumbersAsStringsFlag) and the document below converts it with
// std::from_chars, which rounds correctly: integers stay integers over the full int64 and
// uint64 ranges, doubles read back exactly what was written.

#if defined(RAPIDJSON_RAPIDJSON_H_) || defined(CEREAL_ARCHIVES_JSON_HPP_) || defined(RAPIDJSON_ASSERT) || \
    defined(RAPIDJSON_PARSE_DEFAULT_FLAGS)
#error "RapidJSON or cereal's JSON archive was configured before common/json/rapidjson.h; include it first"
#endif

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace common::json::detail {
// Throws cereal::RapidJSONException; defined below, once cereal has declared it.
[[noreturn]] inline void throwRapidJsonAssertion(const char* text);
}  // namespace common::json::detail

// cereal's own definition, but through a function, so RapidJSON's document header can be
// included (and its number handler specialised) before cereal's archive uses it.
#define RAPIDJSON_ASSERT_THROWS
#define RAPIDJSON_ASSERT(x)                                                                           \
    if (!(x)) {                                                                                       \
        ::common::json::detail::throwRapidJsonAssertion("rapidjson internal assertion failure: " #x); \
    }
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseNumbersAsStringsFlag | kParseNanAndInfFlag | kParseIterativeFlag

#include <rapidjson/document.h>

namespace common::json::detail {

// The decimal exponent of the first nonzero digit of a JSON number's text (2 for "123",
// -3 for "0.00105", 7 for "1e7"); 0 when every digit is zero. Exponents saturate far
// beyond any double's range.
inline long long leadingDecimalExponent(std::string_view text) {
    const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t integerStart = i;
    while (isDigit(i)) ++i;
    const std::size_t integerDigits = i - integerStart;
    long long lead = 0;
    bool found = false;
    for (std::size_t k = 0; k < integerDigits && !found; ++k) {
        if (text[integerStart + k] != '0') {
            lead = static_cast<long long>(integerDigits - 1 - k);
            found = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (long long position = -1; isDigit(++i); --position) {
            if (!found && text[i] != '0') {
                lead = position;
                found = true;
            }
        }
    }
    if (!found) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        long long exponent = 0;
        for (; isDigit(i); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000'000LL);
        lead += negative ? -exponent : exponent;
    }
    return lead;
}

// Converts the text of one JSON number, as RapidJSON's reader accepted it (including NaN
// and Infinity), into one call of handler's Int64, Uint64 or Double. Integers outside
// 64 bits become doubles; values below the smallest double become zero of their sign;
// values beyond the largest double are refused (false stops the parse), as RapidJSON
// refuses them.
template <typename Handler>
bool convertNumberText(std::string_view text, Handler& handler) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.find_first_of(".eEnNiI") == std::string_view::npos) {
        if (text[0] == '-') {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) return handler.Int64(value);
        } else {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) return handler.Uint64(value);
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last) return false;
    if (error == std::errc::result_out_of_range) {
        if (leadingDecimalExponent(text) >= 0) return false;
        value = text[0] == '-' ? -0.0 : 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    return handler.Double(value);
}

}  // namespace common::json::detail

// Every document, cereal's included, reads numbers through convertNumberText. Declared
// before cereal's archive, the first user of the document's reader.
template <>
inline bool rapidjson::GenericDocument<rapidjson::UTF8<>>::RawNumber(const Ch* str, SizeType length, bool) {
    return common::json::detail::convertNumberText(std::string_view(str, length), *this);
}

#include <cereal/archives/json.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace common::json::detail {
inline void throwRapidJsonAssertion(const char* text) {
    throw cereal::RapidJSONException(text);
}
}  // namespace common::json::detail
