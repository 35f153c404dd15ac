#include "common/invalid_uuid.h"

#include <fmt/format.h>

namespace common {

invalid_uuid::invalid_uuid(std::ptrdiff_t position, const char* reason)
    : std::runtime_error(fmt::format("Invalid UUID string at position {}: {}", position, reason)) {}

}  // namespace common
