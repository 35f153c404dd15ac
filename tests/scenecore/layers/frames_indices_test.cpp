#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/indices_container.h"

namespace {

using namespace domain::scene::layers::index;
using domain::scene::layers::Exception;

TEST(FramesIndices, RangesClampsAndShrinks) {
    EXPECT_EQ(FramesIndices::fromRange(4, 4), FramesIndices({4}));
    EXPECT_EQ(FramesIndices::fromRangeHalfOpen(4, 5), FramesIndices({4}));
    FramesIndices a{0, 2, 3, 7};
    a.clamp(2, 5);
    EXPECT_EQ(a, FramesIndices({2, 3}));
    FramesIndices b{2, 5};
    b.clampHalfOpen(2, 5);
    EXPECT_EQ(b, FramesIndices({2}));
    FramesIndices c{9, 1, 5, 5};
    c.shrink(3);
    EXPECT_EQ(c, FramesIndices({1, 5, 9}));
    c.shrink(2);
    EXPECT_EQ(c, FramesIndices({1, 5}));
    c.shrink(0);
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.first(), 0u);
    EXPECT_EQ(c.last(), 0u);
    EXPECT_TRUE(c.isContinuous());
    EXPECT_TRUE(FramesIndices({2, 3, 4}).isContinuous());
    EXPECT_FALSE(FramesIndices({2, 4}).isContinuous());
    EXPECT_EQ(FramesIndices({3, 1}).at(0), 1u);
    try {
        FramesIndices({1, 2, 3}).at(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "[FramesIndices::at] out of range. size: 3, index: 3");
    }
}

TEST(FramesIndices, IntervalsUnionsAndIntersections) {
    const auto runs = toIntervals({3, 4, 5, 9});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (FramesInterval{3, 5}));
    EXPECT_EQ(runs[1], (FramesInterval{9, 9}));
    EXPECT_EQ(toIntervals({7}).at(0), (FramesInterval{7, 7}));
    EXPECT_TRUE(toIntervals({}).empty());
    EXPECT_EQ(unionIndices({1, 3}, {2, 3}), FramesIndices({1, 2, 3}));
    EXPECT_EQ(intersectIndices({1, 3}, {2, 3}), FramesIndices({3}));
}

// Scripts reach the range preconditions with any numbers: they throw, the set unchanged.
TEST(FramesIndices, BrokenRangePreconditionsThrowInsteadOfEndingTheProgram) {
    const struct {
        const char* what;
        std::function<void(FramesIndices&)> call;
        const char* text;
    } cases[] = {
        {"fromRange", [](FramesIndices&) { FramesIndices::fromRange(5, 4); }, "min <= max"},
        {"fromRangeHalfOpen", [](FramesIndices&) { FramesIndices::fromRangeHalfOpen(4, 4); }, "min < max"},
        {"clamp", [](FramesIndices& s) { s.clamp(5, 4); }, "min <= max"},
        {"clampHalfOpen", [](FramesIndices& s) { s.clampHalfOpen(0); }, "min < max"},
        {"setFrameIndices",
         [](FramesIndices&) {
             IndicesContainer c({Guid::generateGuid()}, FramesIndices{1});
             c.setFrameIndices(3, 2);
         },
         "min <= max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramesIndices set{1, 2};
        try {
            c.call(set);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Interpolation layers error: ") + c.text);
        }
        EXPECT_EQ(set, FramesIndices({1, 2}));
    }
}

TEST(IndicesContainer, CellsLimitsAndRects) {
    const Guid a = Guid::generateGuid(), b = Guid::generateGuid();
    const IndicesContainer cells(std::vector<CellIndex>{{-1, a}, {4, Guid()}, {2, b}});
    EXPECT_EQ(cells.itemIds(), std::vector<Guid>{b});
    EXPECT_EQ(cells.itemIndices(b), FramesIndices({2}));
    EXPECT_EQ(IndicesContainer().framesInterval(), (FramesInterval{0, 0}));
    const IndicesContainer wide({a}, FramesIndices{3, 9, 10, 12});
    EXPECT_EQ(wide.framesInterval(0), FramesInterval{});
    EXPECT_EQ(wide.framesInterval(10), (FramesInterval{3, 9}));
    EXPECT_EQ(IndicesContainer({a}, FramesIndices{12, 15}).framesInterval(10), (FramesInterval{12, 9}));
    EXPECT_EQ(wide.allFrameIndices(10), FramesIndices({3, 9}));
    RectIndicesContainer rect({a}, {});
    EXPECT_TRUE(rect.contains(a));
    EXPECT_FALSE(rect.contains(b));
    IndicesContainer holes({a, b}, FramesIndices{});
    EXPECT_FALSE(holes.isEmpty());
    holes.deleteEmptyItems();
    EXPECT_TRUE(holes.isEmpty());
}

}  // namespace
