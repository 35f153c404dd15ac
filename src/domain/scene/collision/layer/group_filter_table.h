#pragma once

#include <cstdint>
#include <vector>

namespace domain::scene::collision::layer {

// Which pairs of sub-groups may collide: one bit per unordered pair of different sub-groups.
// Two bodies of one sub-group never collide.
class GroupFilterTable {
public:
    // A table of subGroupCount sub-groups (numbered from 0) with every pair enabled.
    explicit GroupFilterTable(std::uint32_t subGroupCount = 0);

    // Number of the bit of the pair (a, b), a != b: min + max * (max - 1) / 2.
    static std::uint64_t pairBit(std::uint32_t a, std::uint32_t b);

    // Number of sub-groups.
    std::uint32_t subGroupCount() const { return count_; }
    // Lets the pair (a, b) collide; a pair of one sub-group is left alone. Throws std::out_of_range for a
    // sub-group outside the table.
    void enableCollision(std::uint32_t a, std::uint32_t b);
    // Stops the pair (a, b) from colliding; as enableCollision otherwise.
    void disableCollision(std::uint32_t a, std::uint32_t b);
    // True when a and b differ and their pair may collide. Throws std::out_of_range for a sub-group outside
    // the table.
    bool isCollisionEnabled(std::uint32_t a, std::uint32_t b) const;

private:
    void check(std::uint32_t a, std::uint32_t b) const;

    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace domain::scene::collision::layer
