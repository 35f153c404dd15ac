#include "domain/scene/layers/exception.h"

#include <fmt/format.h>

namespace domain::scene::layers {

Exception::Exception(std::string_view text)
    : common::ZvkException(fmt::format("Interpolation layers error: {}", text)) {}

InvariantException::InvariantException(std::string_view text)
    : Exception(fmt::format("Invariant check failed: {}", text)) {}

ViewerException::ViewerException(std::string_view text) : Exception(fmt::format("Viewer: {}", text)) {}

}  // namespace domain::scene::layers
