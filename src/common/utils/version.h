#pragma once

#include <compare>
#include <string>

namespace common {

// A three-number version (scene-file format versions); ordered field by field.
struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    // Reads "major.minor.patch" (dots only); a version alone on one line of a longer
    // text is found. Throws std::runtime_error
    // "Version string: <text> has the wrong format", or std::out_of_range when a number
    // does not fit an int.
    static Version fromString(const std::string& text);

    // "major.minor.patch" in plain decimal, for example "4.2.1".
    std::string toString() const;

    friend bool operator==(const Version&, const Version&) = default;
    // Numeric order by major, then minor, then patch.
    friend std::strong_ordering operator<=>(const Version&, const Version&) = default;
};

}  // namespace common
