#pragma once

#include <cstddef>

namespace dto {

// Deepest nesting of objects and arrays that a reader of records from text accepts: deeper input is
// refused where it enters, so that no consumer of records (often recursive) meets it.
inline constexpr std::size_t kMaxNestingDepth = 512;

// For readers of records from text: throws std::runtime_error when `depth` (1 for the outermost object
// or array) exceeds kMaxNestingDepth. `source` names the input in the message.
void checkNestingDepth(std::size_t depth, const char* source);

}  // namespace dto
