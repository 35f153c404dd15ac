#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "common/json/rapidjson.h"

// Named members of cereal's JSON archives, with the presence test that cereal lacks.
//
// A member of the wrong JSON type fails with cereal::RapidJSONException naming the member.
namespace common::json {

namespace detail {

// Runs read with the next name set to name; false when the member is absent.
template <typename Read>
bool readIfPresent(cereal::JSONInputArchive& archive, const char* name, Read&& read) {
    archive.setNextName(name);
    try {
        read();
    } catch (const cereal::RapidJSONException& e) {
        throw cereal::RapidJSONException(
            (std::string("JSON member \"") + name + "\" has the wrong type (" + e.what() + ")").c_str());
    } catch (const cereal::Exception& e) {
        // cereal reports a missing member this way, before touching any value; exceptions
        // are its only presence test. Any other failure may have left the archive inside
        // the member, so it passes out.
        const std::string text = e.what();
        if (text.rfind("JSON Parsing failed - provided NVP (", 0) == 0 && text.size() >= 11 &&
            text.compare(text.size() - 11, 11, ") not found") == 0) {
            return false;
        }
        throw cereal::Exception(std::string("JSON member \"") + name + "\" could not be read (" + text + ")");
    }
    return true;
}

}  // namespace detail

// Enters the object or array member name of the current object when it is present and
// returns true; the caller then reads it and calls archive.finishNode(). False when absent.
inline bool enterOptionalNode(cereal::JSONInputArchive& archive, const char* name) {
    return detail::readIfPresent(archive, name, [&] { archive.startNode(); });
}

// Enters the array member name like enterOptionalNode and gives its element count; the
// elements are then entered one by one with archive.startNode() and finishNode().
inline bool enterOptionalArray(cereal::JSONInputArchive& archive, const char* name, std::size_t& size) {
    if (!enterOptionalNode(archive, name)) return false;
    cereal::size_type count = 0;
    try {
        archive.loadSize(count);
    } catch (const cereal::RapidJSONException&) {
        archive.finishNode();
        throw cereal::RapidJSONException((std::string("JSON member \"") + name + "\" is not an array").c_str());
    }
    size = static_cast<std::size_t>(count);
    return true;
}

// Enters the object member name like enterOptionalNode; a member that is an array is refused
// (cereal::RapidJSONException naming it, the archive left outside it), since its members would
// all read as absent.
inline bool enterOptionalObject(cereal::JSONInputArchive& archive, const char* name) {
    if (!enterOptionalNode(archive, name)) return false;
    bool isArray = true;
    try {
        // Only an array has a size: an object fails before anything moves.
        cereal::size_type count = 0;
        archive.loadSize(count);
    } catch (const cereal::RapidJSONException&) {
        isArray = false;
    }
    if (isArray) {
        archive.finishNode();
        throw cereal::RapidJSONException((std::string("JSON member \"") + name + "\" is not an object").c_str());
    }
    return true;
}

// Enters the current array element, which must be an object (or an array); the caller
// reads its members and calls archive.finishNode().
inline void enterObjectElement(cereal::JSONInputArchive& archive) {
    try {
        archive.startNode();
    } catch (const cereal::RapidJSONException&) {
        throw cereal::RapidJSONException("JSON array element is not an object");
    }
}

// Reads the text member name into value when it is present; false (value untouched) when absent.
inline bool readOptional(cereal::JSONInputArchive& archive, const char* name, std::string& value) {
    return detail::readIfPresent(archive, name, [&] { archive.loadValue(value); });
}

// Reads the boolean member name into value when it is present; false (value untouched) when absent.
inline bool readOptional(cereal::JSONInputArchive& archive, const char* name, bool& value) {
    return detail::readIfPresent(archive, name, [&] { archive.loadValue(value); });
}

// Reads the unsigned member name into value when it is present; false (value untouched) when absent.
inline bool readOptional(cereal::JSONInputArchive& archive, const char* name, std::uint64_t& value) {
    return detail::readIfPresent(archive, name, [&] { archive.loadValue(value); });
}

// Runs read with the archive at the member name when it is present; false when absent. A
// failure inside read passes out naming the member.
template <typename Read>
bool readOptionalWith(cereal::JSONInputArchive& archive, const char* name, Read&& read) {
    return detail::readIfPresent(archive, name, std::forward<Read>(read));
}

// Reads the current array element as text.
inline void readElement(cereal::JSONInputArchive& archive, std::string& value) {
    try {
        archive.loadValue(value);
    } catch (const cereal::RapidJSONException&) {
        throw cereal::RapidJSONException("JSON array element is not a string");
    }
}

// Writes the member name with a text value into the current object.
inline void writeMember(cereal::JSONOutputArchive& archive, const char* name, const std::string& value) {
    archive.setNextName(name);
    archive.writeName();
    archive.saveValue(value);
}

// Writes the member name with an unsigned value into the current object.
inline void writeMember(cereal::JSONOutputArchive& archive, const char* name, std::uint64_t value) {
    archive.setNextName(name);
    archive.writeName();
    archive.saveValue(value);
}

// Writes the member name with a boolean value into the current object.
inline void writeMember(cereal::JSONOutputArchive& archive, const char* name, bool value) {
    archive.setNextName(name);
    archive.writeName();
    archive.saveValue(value);
}

// Writes text as the next element of the current array.
inline void writeElement(cereal::JSONOutputArchive& archive, const std::string& value) {
    archive.writeName();
    archive.saveValue(value);
}

// Starts the member name of the current object as an array; close it with archive.finishNode().
inline void startArrayMember(cereal::JSONOutputArchive& archive, const char* name) {
    archive.setNextName(name);
    archive.startNode();
    archive.makeArray();
}

// Starts the member name of the current object as an object; close it with archive.finishNode().
inline void startObjectMember(cereal::JSONOutputArchive& archive, const char* name) {
    archive.setNextName(name);
    archive.startNode();
}

}  // namespace common::json
