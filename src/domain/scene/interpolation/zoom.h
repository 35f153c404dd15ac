#pragma once

#include <cstdint>
#include <functional>

namespace domain::scene::interpolation {

// A time zoom: maps the source frames [first, end) onto size target frames counted from 0.
struct Zoom {
    // First frame of the source range.
    std::int32_t first = 0;
    // One past the last frame of the source range.
    std::int32_t end = 0;
    // Number of target frames.
    std::int32_t size = 0;
    // Shaping function: normalised source position in [0, 1] to normalised target position.
    std::function<float(float)> fn;
    // Carried for the inter-frame interpolation through a zoom: land segment ends exactly.
    bool stretch_flag = false;
};

// The identity shaping function.
float linear_zoom_fn(float x);

// Target position (from 0) of source position x. A source or target range of one frame
// gives 0. An empty fn throws std::bad_function_call.
float zoom_value(float x, const Zoom& zoom);
// Source position of target position y; `first` for a one-frame range. Mirrors fn, so it is
// the exact inverse only for the identity. An empty fn throws std::bad_function_call.
float zoom_value_inverse(float y, const Zoom& zoom);
// As above with the target range [target_first, target_end) explicit.
float zoom_value(float x, int first, int end, int target_first, int target_end, const std::function<float(float)>& fn);
float zoom_value_inverse(float y, int first, int end, int target_first, int target_end,
                         const std::function<float(float)>& fn);

}  // namespace domain::scene::interpolation
