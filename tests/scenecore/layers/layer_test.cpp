#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/topology.h"

namespace {

using namespace domain::scene::layers;
using domain::GeneralInterpolatorType;

Layer layerWithKeys(std::initializer_list<Frame> frames) {
    Layer layer;
    layer.header.id = Guid::generateGuid();
    for (Frame f : frames) layer.sections[f];
    return layer;
}

TEST(CyclesViewer, ActivePositionsOfZoneTenToFourteen) {
    Layer layer = layerWithKeys({0, 10});
    CyclesEditor(layer).createCycle(10, 14, false);
    CyclesEditor(layer).changeInactiveParts(10, 0, 30);
    const CyclesViewer viewer(layer);
    for (auto [frame, active] : {std::pair<Frame, Frame>{9, 14}, {5, 10}, {4, 14}, {15, 10}, {17, 12}, {12, 12}}) {
        EXPECT_EQ(viewer.getActivePos(frame), std::optional<Frame>(active)) << frame;
    }
    EXPECT_FALSE(viewer.getActivePos(31).has_value());
}

TEST(CyclesEditor, OffsetLayouts) {
    const struct {
        Frame first, last;
        Frame left, firstActive, lastActive, right;
    } cases[] = {{0, 20, kNoFrame, 0, 19, 20}, {3, 20, 3, 10, 19, 20}};
    for (const auto& c : cases) {
        Layer layer = layerWithKeys({0, 10, 20});
        const Cycle& cycle = CyclesEditor(layer).createCycle(c.first, c.last, true);
        EXPECT_EQ(cycle.left_inactive_frame_index, c.left);
        EXPECT_EQ(cycle.first_active_frame_index, c.firstActive);
        EXPECT_EQ(cycle.last_active_frame_index, c.lastActive);
        EXPECT_EQ(cycle.right_inactive_frame_index, c.right);
    }
}

TEST(CyclesEditor, RefusedCreationsAndInactiveParts) {
    Layer layer = layerWithKeys({0, 10});
    EXPECT_EQ(CyclesEditor(layer).tryCreateCycle(5, 5, false), nullptr);
    EXPECT_EQ(CyclesEditor(layer).tryCreateCycle(5, 9, false), nullptr);
    try {
        CyclesEditor(layer).createCycle(5, 9, false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Interpolation layers error: CyclesEditor::createCycle: wrong indices: first=5, last=9)");
    }
    Layer two = layerWithKeys({0, 10, 20});
    CyclesEditor(two).createCycle(0, 5, false);
    CyclesEditor(two).createCycle(10, 15, false);
    try {
        CyclesEditor(two).changeInactiveParts(0, kNoFrame, 12);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Interpolation layers error: CyclesEditor::changeInactiveParts: wrong indices; "
                     "cycleFrame=0, left=no, right=12)");
    }
}

TEST(CyclesEditor, NormalizeCopiesTheActiveZoneToTheLeft) {
    Layer layer = layerWithKeys({0, 10, 12, 14});
    layer.sections[12].interval.interpolation = GeneralInterpolatorType::LINEAR;
    CyclesEditor(layer).createCycle(10, 14, false);
    CyclesEditor(layer).changeInactiveParts(10, 7, kNoFrame);
    CyclesEditor(layer).normalize();
    EXPECT_TRUE(layer.isKey(9));                                                          // from 14
    EXPECT_FALSE(layer.isKey(8));                                                         // 13 has none
    EXPECT_EQ(layer.section(7).interval.interpolation, GeneralInterpolatorType::LINEAR);  // from 12
}

TEST(Layer, NormalizeSections) {
    Layer empty;
    empty.normalizeSections(domain::scene::model::Topology());
    ASSERT_EQ(empty.sections.size(), 1u);
    EXPECT_EQ(empty.sections.at(0).interval.interpolation, GeneralInterpolatorType::STEP);

    Layer adjacent = layerWithKeys({0, 10, 11, 20});
    adjacent.sections[10].interval.interpolation = GeneralInterpolatorType::LINEAR;
    adjacent.sections[10].key.common.ik_fk = domain::LayerFrame::IKFKType::LOCAL;
    adjacent.sections[20].interval.interpolation = GeneralInterpolatorType::BEZIER;
    CyclesEditor(adjacent).createCycle(15, 25, false);
    adjacent.cycles[0].following_interval.interpolation = GeneralInterpolatorType::BEZIER;
    adjacent.normalizeSections(domain::scene::model::Topology());
    EXPECT_EQ(adjacent.sections[10].interval.interpolation, GeneralInterpolatorType::STEP);
    EXPECT_EQ(adjacent.sections[10].interval.common.ik_fk, domain::LayerFrame::IKFKType::LOCAL);
    EXPECT_EQ(adjacent.cycles[0].following_interval.interpolation, GeneralInterpolatorType::STEP);
    EXPECT_EQ(adjacent.sections[20].interval.interpolation, GeneralInterpolatorType::BEZIER);
}

// A valid tree: a root folder holding one layer with a key at 0 and a cycle 10..14.
struct ValidTree {
    Layers layers;
    Layer* layer = nullptr;
    ValidTree() {
        layers.root_id = Guid::generateGuid();
        Folder root;
        root.header.id = layers.root_id;
        Layer fresh = layerWithKeys({0, 10});
        fresh.header.parent = layers.root_id;
        root.insertChild(fresh.header.id, std::nullopt);
        layers.folders.emplace(layers.root_id, std::move(root));
        const Guid id = fresh.header.id;
        layers.layers.insert(std::move(fresh));
        layer = &layers.layers.at(id);
        CyclesEditor(*layer).createCycle(10, 14, false);
    }
};

TEST(Invariant, EachTextForOneBrokenThing) {
    const domain::scene::model::Topology topology;
    const struct {
        const char* text;
        std::function<void(ValidTree&)> breakIt;
    } cases[] = {
        {"empty dir",
         [](ValidTree& t) {
             Folder empty;
             empty.header = {t.layers.root_id, Guid::generateGuid(), "e"};
             t.layers.folders.at(t.layers.root_id).insertChild(empty.header.id, std::nullopt);
             t.layers.folders.emplace(empty.header.id, empty);
         }},
        {"unsync id", [](ValidTree& t) { t.layers.folders.at(t.layers.root_id).header.id = Guid::generateGuid(); }},
        {"wrong root id", [](ValidTree& t) { t.layers.root_id = t.layer->header.id; }},
        {"wrong sections (2)",
         [](ValidTree& t) {
             t.layer->sections.erase(0);
             t.layer->sections[1];
         }},
        {"wrong sections (3)",
         [](ValidTree& t) {
             t.layer->sections[4].interval.interpolation = GeneralInterpolatorType::LINEAR;
             t.layer->sections[5];
         }},
        {"wrong sections (5)",
         [](ValidTree& t) { t.layer->cycles[0].following_interval.interpolation = GeneralInterpolatorType::BEZIER; }},
        {"checkCycles: no keys!", [](ValidTree& t) { t.layer->cycles[0].first_active_frame_index = 11; }},
        {"checkCycles: the first active frame is not a key",
         [](ValidTree& t) {
             t.layer->cycles[0].offset = std::make_shared<domain::scene::interpolation::Offset>();
             t.layer->cycles[0].first_active_frame_index = 9;
         }},
        {"checkCycles: the last active frame is before the first one",
         [](ValidTree& t) { t.layer->cycles[0].last_active_frame_index = 9; }},
        {"checkCycles: the left inactive frame is not before the first active one",
         [](ValidTree& t) { t.layer->cycles[0].left_inactive_frame_index = 10; }},
        {"checkCycles: the right inactive frame is not after the last active one",
         [](ValidTree& t) { t.layer->cycles[0].right_inactive_frame_index = 14; }},
        {"checkCycles: cycles overlap",
         [](ValidTree& t) {
             Cycle other = t.layer->cycles[0];
             other.first_active_frame_index = 0;
             other.last_active_frame_index = 10;
             t.layer->cycles.push_back(other);
         }},
    };
    {
        ValidTree valid;
        EXPECT_NO_THROW(special::invariant(valid.layers, topology));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ValidTree tree;
        c.breakIt(tree);
        try {
            special::invariant(tree.layers, topology);
            ADD_FAILURE() << "passed";
        } catch (const InvariantException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Interpolation layers error: Invariant check failed: ") + c.text);
        }
    }
}

TEST(FitAnimation, AppendsCopiesOfTheLastFrameOnce) {
    ValidTree tree;
    domain::scene::model::Animation_frames animation(4);
    std::get<1>(animation[3]).push_back(7);
    EXPECT_TRUE(special::fit_animation_size_by_layers(tree.layers, animation));
    ASSERT_EQ(animation.size(), 15u);
    EXPECT_EQ(std::get<1>(animation[14]), std::vector<int>{7});
    EXPECT_FALSE(special::fit_animation_size_by_layers(tree.layers, animation));
}

}  // namespace
