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

#if defined(RAPIDJSON_RAPIDJSON_H_) || defined(CEREAL_ARCHIVES_JSON_HPP_) || defined(RAPIDJSON_ASSERT) || \
    defined(RAPIDJSON_PARSE_DEFAULT_FLAGS)
#error "RapidJSON or cereal's JSON archive was configured before common/json/rapidjson.h; include it first"
#endif

#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseFullPrecisionFlag | kParseNanAndInfFlag | kParseIterativeFlag

#include <cereal/archives/json.hpp>

#ifndef RAPIDJSON_ASSERT_THROWS
#error "RapidJSON assertions must throw"
#endif

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
