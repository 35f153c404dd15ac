#include "dto/nesting_limit.h"

#include <stdexcept>
#include <string>

namespace dto {

void checkNestingDepth(std::size_t depth, const char* source) {
    if (depth > kMaxNestingDepth) {
        throw std::runtime_error(std::string(source) + ": objects and arrays nested deeper than " +
                                 std::to_string(kMaxNestingDepth) + " levels");
    }
}

}  // namespace dto
