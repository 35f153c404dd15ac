#include "domain/scene/collision/layer/group_filter_table.h"

#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

namespace layer = domain::scene::collision::layer;

TEST(GroupFilterTable, PairBitsNumberTheUnorderedPairsInOrder) {
    // (0,1) (0,2) (1,2) (0,3) (1,3) (2,3) ...
    EXPECT_EQ(layer::GroupFilterTable::pairBit(0, 1), 0u);
    EXPECT_EQ(layer::GroupFilterTable::pairBit(2, 0), 1u);
    EXPECT_EQ(layer::GroupFilterTable::pairBit(1, 2), 2u);
    EXPECT_EQ(layer::GroupFilterTable::pairBit(3, 0), 3u);
    EXPECT_EQ(layer::GroupFilterTable::pairBit(2, 3), 5u);
    std::set<std::uint64_t> bits;
    for (std::uint32_t b = 1; b < 40; ++b)
        for (std::uint32_t a = 0; a < b; ++a) {
            EXPECT_EQ(layer::GroupFilterTable::pairBit(a, b), layer::GroupFilterTable::pairBit(b, a));
            bits.insert(layer::GroupFilterTable::pairBit(a, b));
        }
    EXPECT_EQ(bits.size(), 40u * 39u / 2u);
    EXPECT_EQ(*bits.rbegin(), 40u * 39u / 2u - 1u);
}

TEST(GroupFilterTable, DisablingOnePairLeavesTheOthers) {
    layer::GroupFilterTable table(5);
    table.disableCollision(3, 1);
    for (std::uint32_t a = 0; a < 5; ++a)
        for (std::uint32_t b = 0; b < 5; ++b) {
            const bool expected = a != b && !((a == 1 && b == 3) || (a == 3 && b == 1));
            EXPECT_EQ(table.isCollisionEnabled(a, b), expected) << a << ", " << b;
        }
    table.enableCollision(1, 3);
    EXPECT_TRUE(table.isCollisionEnabled(3, 1));
    table.disableCollision(2, 2);
    EXPECT_TRUE(table.isCollisionEnabled(2, 1));
    EXPECT_THROW(table.isCollisionEnabled(0, 5), std::out_of_range);
    EXPECT_EQ(layer::GroupFilterTable(0).subGroupCount(), 0u);
    EXPECT_FALSE(layer::GroupFilterTable(1).isCollisionEnabled(0, 0));
}
