#pragma once

#include <string_view>

#include "common/zvk_exception.h"

namespace domain::scene::layers {

// Errors of the layers: "Interpolation layers error: {text}".
class Exception : public common::ZvkException {
public:
    explicit Exception(std::string_view text);
};

// A broken layers invariant: "...: Invariant check failed: {text}".
class InvariantException : public Exception {
public:
    explicit InvariantException(std::string_view text);
};

// A refused viewer query: "...: Viewer: {text}".
class ViewerException : public Exception {
public:
    explicit ViewerException(std::string_view text);
};

}  // namespace domain::scene::layers
