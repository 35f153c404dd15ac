#pragma once

#include <cstdint>
#include <limits>

namespace domain::scene::layers::index {

// A closed range of frames; both ends all bits set stands for no range (the default).
struct FramesInterval {
    static constexpr std::uint64_t unset = std::numeric_limits<std::uint64_t>::max();

    // First frame.
    std::uint64_t start = unset;
    // Last frame, included.
    std::uint64_t end = unset;

    // Neither end unset and end not before start.
    bool isValid() const { return start != unset && end != unset && end >= start; }
    bool operator==(const FramesInterval&) const = default;
};

}  // namespace domain::scene::layers::index
