#include "domain/scene/model/detail/transition.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using domain::scene::model::detail::merge_status;
using domain::scene::model::detail::notifier_status;
using domain::scene::model::detail::transition;
using enum notifier_status;

TEST(TransitionTest, HoldsAllNinePairs) {
    EXPECT_EQ(transition().size(), 9u);
}

struct Case {
    notifier_status pending;
    notifier_status next;
    std::optional<notifier_status> result;
    bool invalid;
};

TEST(TransitionTest, MergesByTable) {
    const Case cases[] = {
        {inserted, inserted, {}, true},
        {inserted, modified, inserted, false},
        {inserted, erased, std::nullopt, false},
        {modified, inserted, {}, true},
        {modified, modified, modified, false},
        {modified, erased, erased, false},
        {erased, inserted, modified, false},
        {erased, modified, {}, true},
        {erased, erased, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.pending) << "->" << static_cast<int>(c.next));
        if (c.invalid) {
            EXPECT_THROW(merge_status(c.pending, c.next), std::runtime_error);
        } else {
            EXPECT_EQ(merge_status(c.pending, c.next), c.result);
        }
    }
}

TEST(TransitionTest, InvalidPairNamesBothStatuses) {
    try {
        merge_status(erased, modified);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "internal error(invalid topology notifier_status transition 2->1)");
    }
}

}  // namespace
