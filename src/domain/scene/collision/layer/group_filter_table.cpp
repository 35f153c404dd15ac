#include "domain/scene/collision/layer/group_filter_table.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/core.h>

namespace domain::scene::collision::layer {

GroupFilterTable::GroupFilterTable(std::uint32_t subGroupCount)
    : count_(subGroupCount),
      bits_(static_cast<std::size_t>(
                (static_cast<std::uint64_t>(subGroupCount) * (subGroupCount > 0 ? subGroupCount - 1 : 0) / 2 + 7) / 8),
            0xff) {}

std::uint64_t GroupFilterTable::pairBit(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t low = std::min(a, b);
    const std::uint64_t high = std::max(a, b);
    return low + high * (high - 1) / 2;
}

void GroupFilterTable::check(std::uint32_t a, std::uint32_t b) const {
    if (a >= count_ || b >= count_)
        throw std::out_of_range(
            fmt::format("Collision sub-group pair ({}, {}) outside a table of {} sub-groups", a, b, count_));
}

void GroupFilterTable::enableCollision(std::uint32_t a, std::uint32_t b) {
    check(a, b);
    if (a == b) return;
    const std::uint64_t bit = pairBit(a, b);
    bits_[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
}

void GroupFilterTable::disableCollision(std::uint32_t a, std::uint32_t b) {
    check(a, b);
    if (a == b) return;
    const std::uint64_t bit = pairBit(a, b);
    bits_[bit >> 3] &= static_cast<std::uint8_t>(~(1u << (bit & 7)));
}

bool GroupFilterTable::isCollisionEnabled(std::uint32_t a, std::uint32_t b) const {
    check(a, b);
    if (a == b) return false;
    const std::uint64_t bit = pairBit(a, b);
    return (bits_[bit >> 3] >> (bit & 7)) & 1u;
}

}  // namespace domain::scene::collision::layer
