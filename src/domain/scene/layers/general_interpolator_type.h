#pragma once

#include <cstdint>

namespace domain {

// Interpolation type of an interval. Value 5 has no name: it marks a layout key that opens
// a cycle.
enum class GeneralInterpolatorType : std::uint8_t {
    BEZIER = 0,
    BEZIER_VISCOUS = 1,
    LINEAR = 2,
    STEP = 3,
    FIXED = 4,
    CLAMPED_BEZIER = 6,
    AI = 7,
};

}  // namespace domain
