#pragma once

#include <cstdint>

namespace common {

// Side of a port or of a walk along connections.
enum class Direction : std::uint8_t {
    In = 0,
    Out = 1,
    Unknown = 2,
};

}  // namespace common
