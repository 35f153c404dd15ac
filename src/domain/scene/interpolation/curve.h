#pragma once

#include <optional>
#include <span>
#include <utility>

namespace domain::scene::interpolation {

// The value at t of the spline through (ts, qs), every interval clamped (monotone), with the
// given (left, right) derivatives per sample; a sample with one splits the curve there. End
// derivatives default to 0. Returns 0 outside [ts.front(), ts.back()]. Needs two or more
// samples and sizes that agree (a broken invariant otherwise).
float curve(float t, std::span<const float> ts, std::span<const float> qs,
            std::span<const std::pair<std::optional<float>, std::optional<float>>> ds);

}  // namespace domain::scene::interpolation
