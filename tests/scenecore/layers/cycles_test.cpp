#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;

struct Edges {
    Frame left, first, last, right;
    bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    const auto text = [](Frame f) { return f == kNoFrame ? std::string("no") : std::to_string(f); };
    return out << "{" << text(e.left) << ", " << e.first << ", " << e.last << ", " << text(e.right) << "}";
}
Edges edgesOf(const Cycle& c) {
    return {c.left_inactive_frame_index, c.first_active_frame_index, c.last_active_frame_index,
            c.right_inactive_frame_index};
}
Cycle cycleOf(Edges e, bool withOffset = false) {
    Cycle c;
    c.left_inactive_frame_index = e.left;
    c.first_active_frame_index = e.first;
    c.last_active_frame_index = e.last;
    c.right_inactive_frame_index = e.right;
    if (withOffset) c.offset = std::make_shared<domain::scene::interpolation::Offset>();
    return c;
}

constexpr Frame no = kNoFrame;

TEST(CycleResize, EachEdgeOfOneCycle) {
    const Edges start{5, 10, 14, 24};
    const struct {
        const char* name;
        Frame from, to;
        bool keep, offset;
        Edges expected;
    } cases[] = {
        {"same frame", 10, 10, false, false, start},
        {"left edge further left", 5, 2, false, false, {2, 10, 14, 24}},
        {"left edge into the active zone removes it", 5, 12, false, false, {no, 10, 14, 24}},
        {"first active left moves the left zone along", 10, 8, false, false, {3, 8, 14, 24}},
        {"first active left, edges kept", 10, 8, true, false, {5, 8, 14, 24}},
        {"first active far left stops the zone at 0", 10, 3, false, false, {0, 3, 14, 24}},
        {"first active past a kept left edge removes it", 10, 3, true, false, {no, 3, 14, 24}},
        {"first active right moves the left zone along", 10, 12, false, false, {7, 12, 14, 24}},
        {"last active right moves the right zone along", 14, 18, false, false, {5, 10, 18, 28}},
        {"last active right, edges kept", 14, 18, true, false, {5, 10, 18, 24}},
        {"last active left moves the right zone along", 14, 12, false, false, {5, 10, 12, 22}},
        {"last active past a kept right edge removes it", 14, 30, true, false, {5, 10, 30, no}},
        {"with an offset the right edge follows", 14, 30, true, true, {5, 10, 30, 31}},
        {"right edge further right", 24, 30, false, false, {5, 10, 14, 30}},
        {"right edge into the active zone removes it", 24, 12, false, false, {5, 10, 14, no}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cycle resized = CyclesEditor::resizeCycle(cycleOf(start, c.offset), c.from, c.to, c.keep);
        EXPECT_EQ(edgesOf(resized), c.expected);
    }
}

TEST(CycleResize, RefusalTexts) {
    const Cycle cycle = cycleOf({5, 10, 14, 24});
    const struct {
        Frame from, to;
        const char* text;
    } cases[] = {
        {no, 3, "When resizing cycle, noPos positions were transferred"},
        {10, no, "When resizing cycle, noPos positions were transferred"},
        {10, 14, "The offset of the cycle edge is not correct. NewFramePosition:14, lastActiveFrameIndex:14"},
        {10, 20, "The offset of the cycle edge is not correct. NewFramePosition:20, lastActiveFrameIndex:14"},
        {14, 10, "The offset of the cycle edge is not correct. NewFramePosition:10, firstActiveFrameIndex:10"},
        {14, 2, "The offset of the cycle edge is not correct. NewFramePosition:2, firstActiveFrameIndex:10"},
        {7, 8, "The selected position does not correspond to the edges of the cycle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CyclesEditor::resizeCycle(cycle, c.from, c.to, false);
            ADD_FAILURE();
        } catch (const common::ZvkException& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

// Keys every ten frames; cycle A 10..14 repeating to 16, cycle B 20..24 repeating from 18
// to 26.
Layer twoCycles() {
    Layer layer = layerWithKeys({0, 10, 20, 30, 40});
    layer.header.name = "two";
    CyclesEditor(layer).createCycle(10, 14, false);
    CyclesEditor(layer).changeInactiveParts(10, no, 16);
    CyclesEditor(layer).createCycle(20, 24, false);
    CyclesEditor(layer).changeInactiveParts(20, 18, 26);
    return layer;
}

TEST(CycleResize, AgainstTheOtherCyclesOfTheLayer) {
    const struct {
        const char* name;
        Frame from, to;
        std::vector<Edges> expected;  // empty: refused with conflict below
        Frame conflict;
    } cases[] = {
        {"right edge onto the other's right edge swallows it", 16, 26, {{no, 10, 14, 26}}, 0},
        {"right edge past the other swallows it", 16, 35, {{no, 10, 14, 35}}, 0},
        {"right edge inside the other", 16, 19, {}, 19},
        {"left edge inside the other", 18, 12, {}, 12},
        {"growing inside its own room", 16, 17, {{no, 10, 14, 17}, {18, 20, 24, 26}}, 0},
        {"the other cycle keeps its place in the list", 26, 28, {{no, 10, 14, 16}, {18, 20, 24, 28}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layer layer = twoCycles();
        if (c.expected.empty()) {
            try {
                CyclesEditor(layer).resizeCycle(c.from, c.to, true);
                ADD_FAILURE();
            } catch (const common::ZvkException& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Resized cycle intersects the other one in position " + std::to_string(c.conflict));
            }
            EXPECT_EQ(edgesOf(layer.cycles[0]), (Edges{no, 10, 14, 16}));
            EXPECT_EQ(edgesOf(layer.cycles[1]), (Edges{18, 20, 24, 26}));
            continue;
        }
        CyclesEditor(layer).resizeCycle(c.from, c.to, true);
        ASSERT_EQ(layer.cycles.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(edgesOf(layer.cycles[i]), c.expected[i]) << i;
    }
}

TEST(CycleResize, OffsetLayoutFollowsTheResize) {
    // With an offset the first active frame snaps to the next key and the closing key
    // becomes the right inactive frame.
    Layer layer = layerWithKeys({0, 10, 20, 30});
    CyclesEditor(layer).createCycle(10, 20, true);
    ASSERT_EQ(edgesOf(layer.cycles[0]), (Edges{no, 10, 19, 20}));
    layer.cycles[0].offset = std::make_shared<domain::scene::interpolation::Offset>();
    CyclesEditor(layer).resizeCycle(10, 5, true);
    EXPECT_EQ(edgesOf(layer.cycles[0]), (Edges{5, 10, 19, 20}));
}

TEST(CyclesEditor, LookupsAndDeletionByFrame) {
    Layer layer = twoCycles();
    const auto text = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string prefix = "Interpolation layers error: ";
    EXPECT_EQ(text([&] { CyclesViewer(layer).getCycle(17); }), prefix + "CyclesViewer::getCycle: not found at two.17)");
    EXPECT_EQ(text([&] { CyclesEditor(layer).getCycle(17); }), prefix + "CyclesEditor::getCycle: not found at two.17)");
    EXPECT_EQ(text([&] { CyclesEditor(layer).deleteCycle(27); }),
              prefix + "CyclesEditor::deleteCycle: not found at two.27)");
    EXPECT_EQ(text([&] { CyclesEditor(layer).changeInactiveParts(20, 15, no); }),
              prefix + "CyclesEditor::changeInactiveParts: wrong indices; cycleFrame=20, left=15, right=no)");
    // Refused creations: a key is needed, and the offset layout needs the frame after too.
    EXPECT_EQ(CyclesEditor(layer).tryCreateCycle(31, 39, false), nullptr);
    EXPECT_EQ(CyclesEditor(layer).tryCreateCycle(27, 29, false), nullptr);
    EXPECT_EQ(CyclesEditor(layer).tryCreateCycle(26, 30, false), nullptr);
    EXPECT_NE(CyclesEditor(layer).tryCreateCycle(28, 30, false), nullptr);
    {
        Layer near = layerWithKeys({0, 10, 20});
        CyclesEditor(near).createCycle(20, 25, false);
        EXPECT_EQ(CyclesEditor(near).tryCreateCycle(10, 19, true), nullptr);
        EXPECT_NE(CyclesEditor(near).tryCreateCycle(10, 19, false), nullptr);
    }
    EXPECT_EQ(CyclesViewer(layer).lastPos(), std::optional<Frame>(30));
    CyclesEditor(layer).deleteCycle(19);
    ASSERT_EQ(layer.cycles.size(), 2u);
    EXPECT_EQ(edgesOf(layer.cycles[0]), (Edges{no, 10, 14, 16}));
    EXPECT_EQ(edgesOf(layer.cycles[1]), (Edges{no, 28, 30, no}));
}

TEST(CyclesEditor, NormalizeCopiesTheActiveZoneToTheRight) {
    Layer layer = layerWithKeys({0, 10, 12});
    layer.sections[12].key.tangents = domain::LayerFrame::TangentsType::USER_DEFINED;
    layer.sections[19];  // no key repeats here: erased
    CyclesEditor(layer).createCycle(10, 14, false);
    CyclesEditor(layer).changeInactiveParts(10, no, 22);
    CyclesEditor(layer).normalize();
    EXPECT_EQ(layer.keyFrameIndices(), (index::FramesIndices{0, 10, 12, 15, 17, 20, 22}));
    EXPECT_EQ(layer.key(17).tangents, domain::LayerFrame::TangentsType::USER_DEFINED);
    EXPECT_EQ(layer.key(22).tangents, domain::LayerFrame::TangentsType::USER_DEFINED);
}

}  // namespace
