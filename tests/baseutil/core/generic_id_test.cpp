#include "common/generic_id.h"

#include <concepts>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

struct Apple;
struct Pear;
using AppleId = common::GenericId<Apple>;
using PearId = common::GenericId<Pear>;

static_assert(!std::equality_comparable_with<AppleId, PearId>);
static_assert(!std::three_way_comparable_with<AppleId, PearId>);
static_assert(!std::convertible_to<AppleId, PearId>);
static_assert(!std::convertible_to<PearId, AppleId>);
static_assert(!std::convertible_to<AppleId, Guid>);
static_assert(!std::constructible_from<PearId, AppleId>);
static_assert(sizeof(AppleId) == sizeof(Guid));
static_assert(std::is_trivially_copyable_v<AppleId>);

TEST(GenericIdTest, DefaultIsNullAndHoldsItsGuid) {
    EXPECT_TRUE(AppleId().isNull());
    EXPECT_TRUE(AppleId(nullid).isNull());
    EXPECT_TRUE(common::is_null(AppleId()));
    const Guid guid = Guid::generateGuid();
    const AppleId id(guid);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(id.guid(), guid);
}

TEST(GenericIdTest, ComparesHashesAndPrintsLikeItsGuid) {
    const Guid low("7f000000-0000-0000-0000-000000000000");
    const Guid high("80000000-0000-0000-0000-000000000000");
    EXPECT_LT(AppleId(low), AppleId(high));
    EXPECT_EQ(AppleId(low) <=> AppleId(high), low <=> high);
    EXPECT_EQ(AppleId(low), AppleId(Guid(to_string(low))));
    EXPECT_NE(AppleId(low), AppleId(high));
    EXPECT_EQ(std::hash<AppleId>{}(AppleId(high)), std::hash<Guid>{}(high));
    EXPECT_EQ(common::to_string(AppleId(high)), to_string(high));
    EXPECT_EQ(fmt::format("id {}", AppleId(high)), "id " + to_string(high));
    std::ostringstream stream;
    stream << AppleId(high);
    EXPECT_EQ(stream.str(), to_string(high));
}

TEST(GenericIdTest, WorksAsKeyOfOrderedAndHashedContainers) {
    std::map<AppleId, int> ordered;
    std::unordered_map<AppleId, int> hashed;
    for (int i = 0; i < 50; ++i) {
        const AppleId id(Guid::generateGuid());
        ordered.emplace(id, i);
        hashed.emplace(id, i);
    }
    EXPECT_EQ(ordered.size(), 50u);
    for (const auto& [id, value] : ordered) EXPECT_EQ(hashed.at(id), value);
}

}  // namespace
