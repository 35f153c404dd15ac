#pragma once

#include <cstdint>
#include <limits>

namespace domain::scene::layers::index {

// An interval of frames, both ends included; a bound with all bits set is unset.
struct FramesInterval {
    static constexpr std::uint64_t unset = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t begin = unset;
    std::uint64_t end = unset;

    // Neither bound unset and end not before begin.
    bool isValid() const { return begin != unset && end != unset && end >= begin; }
    bool operator==(const FramesInterval&) const = default;
};

}  // namespace domain::scene::layers::index
