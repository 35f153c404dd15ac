#include "domain/scene/collision/decomposition/decomposition_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "domain/scene/collision/decomposition/refuse.h"

namespace domain::scene::collision::decomposition {

void DecompositionSettings::validate() const {
    if (max_convex_hulls < 1) {
        refuse("Convex decomposition: the maximum number of convex hulls must be at least 1");
    }
    if (resolution < kMinResolution || resolution > kMaxResolution) {
        refuse(fmt::format("Convex decomposition: resolution {} is outside the accepted range {} to {}", resolution,
                           kMinResolution, kMaxResolution));
    }
    if (!std::isfinite(minimum_volume_percent_error_allowed) || minimum_volume_percent_error_allowed < 0.0 ||
        minimum_volume_percent_error_allowed > 100.0) {
        refuse(fmt::format("Convex decomposition: volume error {} percent is outside the accepted range 0 to 100",
                           minimum_volume_percent_error_allowed));
    }
    if (max_recursion_depth > kMaxRecursionDepth) {
        refuse(fmt::format("Convex decomposition: recursion depth {} is outside the accepted range 0 to {}",
                           max_recursion_depth, kMaxRecursionDepth));
    }
    const auto mode = static_cast<std::int32_t>(fill_mode);
    if (mode < 0 || mode > 2) {
        refuse(
            fmt::format("Convex decomposition: fill mode {} is not one of 0 (flood fill), 1 (surface only) "
                        "or 2 (ray cast)",
                        mode));
    }
}

}  // namespace domain::scene::collision::decomposition
