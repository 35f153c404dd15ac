#pragma once

#include <cstdint>
#include <string>

namespace domain {

// Interpolation type of an interval. NONE has no text name: it marks a layout key that opens
// a cycle, or a between-keys node that forces no type.
enum class GeneralInterpolatorType : std::uint8_t {
    BEZIER = 0,
    LOW_AMPLITUDE_BEZIER = 1,
    LINEAR = 2,
    STEP = 3,
    FIXED = 4,
    NONE = 5,
    CLAMPED_BEZIER = 6,
    AI = 7,
};

// The text name; std::out_of_range for an unnamed value.
std::string generalInterpolatorTypeToString(GeneralInterpolatorType type);
// The text name, or fallback for an unnamed value.
std::string generalInterpolatorTypeToString(GeneralInterpolatorType type, const std::string& fallback);
// The value of an exact (case-sensitive) name; std::out_of_range for any other text.
GeneralInterpolatorType generalInterpolatorTypeFromString(const std::string& name);
// The value of a name, or fallback for any other text.
GeneralInterpolatorType generalInterpolatorTypeFromString(const std::string& name, GeneralInterpolatorType fallback);

}  // namespace domain
