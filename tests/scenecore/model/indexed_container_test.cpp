#include "domain/scene/model/detail/indexed_container.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <gtest/gtest.h>

namespace {

namespace mi = boost::multi_index;
using namespace domain::scene::model::detail;

struct Item {
    int id = 0;
    int mode = 0;
    int type = 0;
};

struct byId {};
struct Sequence {};
struct modeRank {};
struct typeRank {};

struct ModeKey {
    int operator()(const Item& item) const { return item.mode; }
};
struct TypeKey {
    std::pair<int, int> operator()(const Item& item) const { return {item.mode, item.type}; }
};

using Indices = mi::indexed_by<mi::hashed_unique<mi::tag<byId>, mi::member<Item, int, &Item::id>>,
                               mi::random_access<mi::tag<Sequence>>>;
template <notifier_position P>
using Items =
    indexed_container<Item, Indices, P, 1, ranked_bucket<modeRank, ModeKey>, ranked_bucket<typeRank, TypeKey>>;
using FirstItems = Items<notifier_position::first>;

using Event = std::pair<int, notifier_status>;

struct Recorder {
    std::vector<Event> events;
    boost::signals2::scoped_connection connection;
    template <class C>
    explicit Recorder(C& container)
        : connection(container.signal().connect(
              [this](const Item& item, notifier_status status) { events.emplace_back(item.id, status); })) {}
};

const Item& byIdOf(const FirstItems& items, int id) {
    return *items.get<byId>().find(id);
}

std::vector<int> bucketIds(const FirstItems& items, std::pair<int, int> key) {
    std::vector<int> ids;
    for (const auto* node : items.bucket<typeRank>(key)) {
        ids.push_back(node->id);
    }
    return ids;
}

// Every element sits in its bucket at its recorded rank, buckets are dense.
void expectRanksConsistent(const FirstItems& items) {
    for (const auto& item : items.get<Sequence>()) {
        const auto& modeBucket = items.bucket<modeRank>(item.mode);
        const auto& typeBucket = items.bucket<typeRank>(std::pair{item.mode, item.type});
        ASSERT_LT(items.rank<modeRank>(item), modeBucket.size());
        EXPECT_EQ(modeBucket[items.rank<modeRank>(item)], &item);
        ASSERT_LT(items.rank<typeRank>(item), typeBucket.size());
        EXPECT_EQ(typeBucket[items.rank<typeRank>(item)], &item);
    }
}

TEST(IndexedContainerTest, RanksFollowInsertEraseAndModifyAcrossBuckets) {
    FirstItems items;
    items.insert({1, 0, 2});
    items.insert({2, 0, 2});
    items.insert({3, 0, 2});
    items.insert({4, 1, 2});
    EXPECT_EQ(items.rank<typeRank>(byIdOf(items, 3)), 2u);
    EXPECT_EQ(items.rank<modeRank>(byIdOf(items, 4)), 0u);

    items.erase(items.get<byId>().find(2));
    EXPECT_EQ(items.rank<typeRank>(byIdOf(items, 3)), 1u);
    EXPECT_EQ(items.bucket<typeRank>(std::pair{0, 2}).size(), 2u);

    // A changed type moves the element to the end of its new bucket and closes the old gap.
    items.insert({5, 0, 3});
    ASSERT_TRUE(items.modify(items.get<byId>().find(1), [](Item& item) { item.type = 3; }));
    EXPECT_EQ(bucketIds(items, {0, 2}), (std::vector{3}));
    EXPECT_EQ(bucketIds(items, {0, 3}), (std::vector{5, 1}));
    EXPECT_EQ(items.rank<modeRank>(byIdOf(items, 1)), 0u);  // the mode did not change
    expectRanksConsistent(items);

    // A changed mode moves it in both indices.
    ASSERT_TRUE(items.modify(items.get<byId>().find(3), [](Item& item) { item.mode = 1; }));
    EXPECT_EQ(items.rank<modeRank>(byIdOf(items, 3)), 1u);
    EXPECT_EQ(items.rank<modeRank>(byIdOf(items, 5)), 1u);
    expectRanksConsistent(items);
}

TEST(IndexedContainerTest, ErasingTheOnlyElementEmptiesItsBucket) {
    FirstItems items;
    items.insert({1, 2, 7});
    items.erase(items.get<Sequence>().begin());
    EXPECT_TRUE(items.bucket<typeRank>(std::pair{2, 7}).empty());
    EXPECT_TRUE(items.bucket<modeRank>(5).empty());
}

TEST(IndexedContainerTest, ReportsInsertModifyEraseButNotRefusalsOrClear) {
    FirstItems items;
    Recorder recorder(items);
    items.insert({1, 0, 0});
    EXPECT_FALSE(items.insert({1, 1, 1}).second);
    items.insert({2, 0, 0});
    ASSERT_TRUE(items.modify(items.get<byId>().find(1), [](Item& item) { item.type = 4; }));
    EXPECT_FALSE(items.modify(items.get<byId>().find(1), [](Item& item) { item.id = 2; }));  // id collision refused
    items.erase(items.get<byId>().find(2));
    items.clear();
    using enum notifier_status;
    EXPECT_EQ(recorder.events, (std::vector<Event>{{1, inserted}, {2, inserted}, {1, modified}, {2, erased}}));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(items.bucket<modeRank>(0).empty());
}

TEST(IndexedContainerTest, NotifierFirstSeesElementsReachableNotifierLastAfterUnlink) {
    FirstItems first;
    first.insert({1, 0, 0});
    bool reachable = false;
    first.signal().connect(
        [&](const Item& item, notifier_status) { reachable = first.get<byId>().count(item.id) == 1; });
    first.erase(first.get<byId>().find(1));
    EXPECT_TRUE(reachable);

    Items<notifier_position::last> last;
    last.insert({1, 0, 0});
    reachable = true;
    last.signal().connect([&](const Item& item, notifier_status) { reachable = last.get<byId>().count(item.id) == 1; });
    last.erase(last.get<byId>().find(1));
    EXPECT_FALSE(reachable);
}

TEST(IndexedContainerTest, ThrowingModifierLeavesElementAndReportsNothing) {
    FirstItems items;
    items.insert({1, 0, 0});
    Recorder recorder(items);
    EXPECT_THROW(items.modify(items.get<byId>().find(1),
                              [](Item& item) {
                                  item.type = 9;
                                  throw std::runtime_error("refused");
                              }),
                 std::runtime_error);
    EXPECT_EQ(byIdOf(items, 1).type, 0);
    EXPECT_TRUE(recorder.events.empty());
    expectRanksConsistent(items);
}

TEST(IndexedContainerTest, InPlaceChangeKeepsTheRecordReportsItAndRefusesAKeyChange) {
    FirstItems items;
    items.insert({1, 0, 0});
    items.insert({2, 0, 0});
    const Item* stored = &byIdOf(items, 1);
    Recorder recorder(items);
    items.modifyInPlace(items.get<byId>().find(1), [](Item& item) noexcept { item.type = 5; });
    EXPECT_EQ(&byIdOf(items, 1), stored);
    EXPECT_EQ(stored->type, 5);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{1, notifier_status::modified}}));
    expectRanksConsistent(items);
    EXPECT_THROW(items.modifyInPlace(items.get<byId>().find(1), [](Item& item) noexcept { item.id = 2; }),
                 std::logic_error);
}

TEST(IndexedContainerTest, EraseIfTestsEachRecordOnceAndReportsOnlyToSubscribers) {
    for (const bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed);
        Items<notifier_position::last> items;
        for (int id = 1; id <= 6; ++id) items.insert({id, id % 2, 0});
        std::vector<Event> events;
        boost::signals2::scoped_connection connection;
        if (subscribed) {
            connection = items.signal().connect(
                [&](const Item& item, notifier_status status) { events.emplace_back(item.id, status); });
        }
        std::vector<int> tested;
        EXPECT_EQ(items.eraseIf<Sequence>([&](const Item& item) {
            tested.push_back(item.id);
            return item.id % 3 != 0;
        }),
                  4u);
        EXPECT_EQ(tested, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        std::vector<int> left;
        for (const Item& item : items.get<Sequence>()) left.push_back(item.id);
        EXPECT_EQ(left, (std::vector<int>{3, 6}));
        using enum notifier_status;
        const std::vector<Event> reported{{1, erased}, {2, erased}, {4, erased}, {5, erased}};
        EXPECT_EQ(events, subscribed ? reported : std::vector<Event>{});
    }
}

// A plain function, not an empty lambda: GCC 12 takes the copy of an empty lambda's buffer
// inside boost::function for a read of uninitialized memory.
void refuse(const Item&, notifier_status) {
    throw std::runtime_error("slot");
}

TEST(IndexedContainerTest, ThrowingSlotRollsTheInsertionBack) {
    FirstItems items;
    items.signal().connect(&refuse);
    EXPECT_THROW(items.insert({1, 0, 0}), std::runtime_error);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(items.bucket<modeRank>(0).empty());
}

TEST(IndexedContainerTest, CopyKeepsRanksAndHasNoSubscribers) {
    FirstItems items;
    for (int id = 1; id <= 6; ++id) {
        items.insert({id, id % 2, id % 3});
    }
    items.erase(items.get<byId>().find(3));
    ASSERT_TRUE(items.modify(items.get<byId>().find(1), [](Item& item) { item.type = 2; }));
    Recorder recorder(items);
    FirstItems copy(items);
    ASSERT_EQ(copy.size(), items.size());
    for (const auto& item : items.get<Sequence>()) {
        const auto& copied = byIdOf(copy, item.id);
        EXPECT_EQ(copy.rank<modeRank>(copied), items.rank<modeRank>(item));
        EXPECT_EQ(copy.rank<typeRank>(copied), items.rank<typeRank>(item));
    }
    expectRanksConsistent(copy);
    auto order = [](const FirstItems& c) {
        std::vector<int> ids;
        for (const auto& item : c.get<Sequence>()) ids.push_back(item.id);
        return ids;
    };
    EXPECT_EQ(order(copy), order(items));
    EXPECT_EQ(copy.signal().num_slots(), 0u);
    copy.insert({10, 0, 0});
    EXPECT_TRUE(recorder.events.empty());
}

TEST(IndexedContainerTest, SwapReportsOnBothSidesInIterationOrder) {
    FirstItems a;
    FirstItems b;
    a.insert({1, 0, 0});
    a.insert({2, 0, 0});
    b.insert({3, 0, 0});
    Recorder ra(a);
    Recorder rb(b);
    a.swap(b);
    using enum notifier_status;
    EXPECT_EQ(ra.events, (std::vector<Event>{{1, erased}, {2, erased}, {3, inserted}}));
    EXPECT_EQ(rb.events, (std::vector<Event>{{3, erased}, {1, inserted}, {2, inserted}}));
    EXPECT_EQ(a.rank<modeRank>(byIdOf(a, 3)), 0u);
    EXPECT_EQ(b.rank<modeRank>(byIdOf(b, 2)), 1u);
}

TEST(IndexedContainerTest, MoveConstructionEmptiesTheSourceVisibly) {
    FirstItems source;
    source.insert({1, 0, 0});
    Recorder recorder(source);
    FirstItems target(std::move(source));
    EXPECT_EQ(recorder.events, (std::vector<Event>{{1, notifier_status::erased}}));
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(target.signal().num_slots(), 0u);
}

TEST(IndexedContainerTest, ReserveGrowsHashedIndicesOnly) {
    FirstItems items;
    items.reserve(1000);
    EXPECT_GE(items.get<byId>().bucket_count(), 1000u);
    const auto buckets = items.get<byId>().bucket_count();
    for (int id = 0; id < 1000; ++id) {
        items.insert({id, 0, 0});
    }
    EXPECT_EQ(items.get<byId>().bucket_count(), buckets);
}

}  // namespace
