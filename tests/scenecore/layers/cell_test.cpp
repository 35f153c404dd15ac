#include "domain/scene/layers/cell.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
using domain::GeneralInterpolatorType;
using domain::LayerFrame;
using Label = LayerFrame::Label;

Label labelNumber(int n) {
    return Label(std::in_place_index<1>, static_cast<std::uint8_t>(n));
}

// Keys 0, 10 and 12 (the key at 12 labelled 3 with a LINEAR interval), a cycle 10..14
// repeating from 7 to 24, whose following interval is BEZIER.
Layer cycledLayer() {
    Layer layer = layerWithKeys({0, 10, 12});
    layer.sections[12].key.label = labelNumber(3);
    layer.sections[12].interval.interpolation = GeneralInterpolatorType::LINEAR;
    layer.sections[10].interval.interpolation = GeneralInterpolatorType::FIXED;
    CyclesEditor(layer).createCycle(10, 14, false);
    CyclesEditor(layer).changeInactiveParts(10, 7, 24);
    layer.cycles[0].following_interval.interpolation = GeneralInterpolatorType::BEZIER;
    return layer;
}

TEST(Cells, KeysAndIntervalsThroughCycles) {
    const Layer layer = cycledLayer();
    const struct {
        Frame frame;
        std::optional<Label> key;  // the key's label when there is a key
        GeneralInterpolatorType interpolation;
    } cases[] = {
        {0, LayerFrame::noLabel, GeneralInterpolatorType::STEP},
        {5, std::nullopt, GeneralInterpolatorType::STEP},
        {7, labelNumber(3), GeneralInterpolatorType::LINEAR},  // repeats 12
        {8, std::nullopt, GeneralInterpolatorType::LINEAR},    // repeats 13
        {9, std::nullopt, GeneralInterpolatorType::LINEAR},    // repeats 14
        {10, LayerFrame::noLabel, GeneralInterpolatorType::FIXED},
        {11, std::nullopt, GeneralInterpolatorType::FIXED},
        {12, labelNumber(3), GeneralInterpolatorType::LINEAR},
        {15, LayerFrame::noLabel, GeneralInterpolatorType::FIXED},  // repeats 10
        {17, labelNumber(3), GeneralInterpolatorType::LINEAR},      // right inactive part, repeats 12
        {24, std::nullopt, GeneralInterpolatorType::LINEAR},        // repeats 14
        {25, std::nullopt, GeneralInterpolatorType::BEZIER},        // after the cycle: following interval
        {100, std::nullopt, GeneralInterpolatorType::BEZIER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const layer::Cell cell = layer::getCell(layer, c.frame);
        ASSERT_EQ(cell.key.has_value(), c.key.has_value());
        if (c.key) {
            EXPECT_EQ(cell.key->label, *c.key);
        }
        EXPECT_EQ(cell.interval.interpolation, c.interpolation);
    }
}

TEST(Cells, ActiveZoneOpeningWithoutAKeyWrapsToTheLastActiveFrame) {
    Layer layer = layerWithKeys({0, 12});
    layer.sections[12].interval.interpolation = GeneralInterpolatorType::LINEAR;
    layer.sections[0].interval.interpolation = GeneralInterpolatorType::BEZIER;
    CyclesEditor(layer).createCycle(10, 14, false);
    for (Frame f : {10, 11}) {
        const layer::Cell cell = layer::getCell(layer, f);
        EXPECT_FALSE(cell.key.has_value()) << f;
        EXPECT_EQ(cell.interval.interpolation, GeneralInterpolatorType::LINEAR) << f;
    }
}

// A layer with one key at 5 (and the section at 0) whose key and interval the case sets.
Layer keyedAt5(const std::function<void(layer::Section&)>& set) {
    Layer layer = layerWithKeys({0, 5});
    set(layer.sections[5]);
    return layer;
}
Layer keylessAt5(const std::function<void(layer::Interval&)>& set) {
    Layer layer = layerWithKeys({0});
    set(layer.sections[0].interval);
    return layer;
}

TEST(MixedCells, EachPropertyOnWhichTheLayersDisagree) {
    layer::Key defaultKey;
    defaultKey.label = LayerFrame::defaultLabel;
    defaultKey.common.ik_fk = LayerFrame::IKFKType::GLOBAL_ROTATION;
    defaultKey.common.fixation = LayerFrame::Fixation::FULCRUM;
    defaultKey.velocities[DataId(Guid::generateGuid())] = {1.0f, 2.0f};
    layer::Interval defaultInterval;
    defaultInterval.interpolation = GeneralInterpolatorType::FIXED;
    defaultInterval.common.ik_fk = LayerFrame::IKFKType::GLOBAL_ROTATION;
    defaultInterval.common.fixation = LayerFrame::Fixation::FULCRUM;
    const DataId someData(Guid::generateGuid());
    const auto withVelocity = [&](layer::Section& s) { s.key.velocities[someData] = {3.0f, 4.0f}; };
    const auto plain = [](layer::Section&) {};

    using Mixed = MixedCellT<layer::Cell>;
    const struct {
        const char* name;
        std::vector<Layer> layers;
        std::function<void(const Mixed&)> check;
    } cases[] = {
        {"one layer: its own cell",
         {keyedAt5([](layer::Section& s) { s.key.label = labelNumber(2); })},
         [](const Mixed& m) {
             ASSERT_TRUE(m.cell.key);
             EXPECT_EQ(m.cell.key->label, labelNumber(2));
             EXPECT_FALSE(m.keyPresenceMixed || m.velocitiesMixed || m.keyIkFkMixed || m.keyFixationMixed ||
                          m.labelMixed || m.intervalIkFkMixed || m.intervalFixationMixed || m.interpolationMixed);
         }},
        {"a key on one layer only",
         {keyedAt5([](layer::Section& s) { s.key.label = labelNumber(2); }), keylessAt5([](layer::Interval&) {})},
         [](const Mixed& m) {
             ASSERT_TRUE(m.cell.key);
             EXPECT_EQ(m.cell.key->label, labelNumber(2));
             EXPECT_TRUE(m.keyPresenceMixed);
             EXPECT_FALSE(m.intervalIkFkMixed || m.intervalFixationMixed || m.interpolationMixed || m.labelMixed);
         }},
        {"a key on the later layer only is copied",
         {keylessAt5([](layer::Interval&) {}), keyedAt5([](layer::Section& s) { s.key.label = labelNumber(4); })},
         [](const Mixed& m) {
             ASSERT_TRUE(m.cell.key);
             EXPECT_EQ(m.cell.key->label, labelNumber(4));
             EXPECT_TRUE(m.keyPresenceMixed);
         }},
        {"BEZIER, LINEAR, BEZIER",
         {keylessAt5([](layer::Interval& i) { i.interpolation = GeneralInterpolatorType::BEZIER; }),
          keylessAt5([](layer::Interval& i) { i.interpolation = GeneralInterpolatorType::LINEAR; }),
          keylessAt5([](layer::Interval& i) { i.interpolation = GeneralInterpolatorType::BEZIER; })},
         [](const Mixed& m) {
             EXPECT_FALSE(m.cell.key);
             EXPECT_EQ(m.cell.interval.interpolation, GeneralInterpolatorType::FIXED);
             EXPECT_TRUE(m.interpolationMixed);
             EXPECT_FALSE(m.intervalIkFkMixed || m.intervalFixationMixed || m.keyPresenceMixed);
         }},
        {"labels 1, 2, 1: the flag stays",
         {keyedAt5([](layer::Section& s) { s.key.label = labelNumber(1); }),
          keyedAt5([](layer::Section& s) { s.key.label = labelNumber(2); }),
          keyedAt5([](layer::Section& s) { s.key.label = labelNumber(1); })},
         [](const Mixed& m) {
             EXPECT_EQ(m.cell.key->label, LayerFrame::defaultLabel);
             EXPECT_TRUE(m.labelMixed);
             EXPECT_FALSE(m.keyPresenceMixed || m.keyIkFkMixed || m.keyFixationMixed || m.velocitiesMixed);
         }},
        {"label number 0 against no label",
         {keyedAt5([](layer::Section& s) { s.key.label = labelNumber(0); }), keyedAt5(plain)},
         [](const Mixed& m) { EXPECT_TRUE(m.labelMixed); }},
        {"velocities on one key only take the default key's",
         {keyedAt5(withVelocity), keyedAt5(plain)},
         [&](const Mixed& m) {
             EXPECT_TRUE(m.velocitiesMixed);
             EXPECT_EQ(m.cell.key->velocities.size(), 1u);
             EXPECT_TRUE(m.cell.key->velocities.contains(defaultKey.velocities.begin()->first));
         }},
        {"two non-empty velocity tables are not compared",
         {keyedAt5(withVelocity), keyedAt5([](layer::Section& s) {
              s.key.velocities[DataId(Guid::generateGuid())] = {true, false};
          })},
         [&](const Mixed& m) {
             EXPECT_FALSE(m.velocitiesMixed);
             EXPECT_TRUE(m.cell.key->velocities.contains(someData));
         }},
        {"key IK/FK and fixation",
         {keyedAt5([](layer::Section& s) { s.key.common.ik_fk = LayerFrame::IKFKType::LOCAL; }),
          keyedAt5([](layer::Section& s) { s.key.common.fixation = LayerFrame::Fixation::FULCRUM; })},
         [](const Mixed& m) {
             EXPECT_TRUE(m.keyIkFkMixed);
             EXPECT_TRUE(m.keyFixationMixed);
             EXPECT_EQ(m.cell.key->common.ik_fk, LayerFrame::IKFKType::GLOBAL_ROTATION);
             EXPECT_EQ(m.cell.key->common.fixation, LayerFrame::Fixation::FULCRUM);
         }},
        {"interval IK/FK and fixation, the rest of the first layer",
         {keyedAt5([](layer::Section& s) {
              s.interval.common.ik_fk = LayerFrame::IKFKType::LOCAL;
              s.interval.description_for_ai_interpolation = "first";
              s.interval.settingsValues[3] = bytes({1});
              s.key.tangents = LayerFrame::TangentsType::USER_DEFINED;
              s.key.settingsValues[3] = bytes({2});
              s.key.left_weight_velocity = 0.5f;
          }),
          keyedAt5([](layer::Section& s) {
              s.interval.common.fixation = LayerFrame::Fixation::FULCRUM;
              s.interval.description_for_ai_interpolation = "second";
          })},
         [](const Mixed& m) {
             EXPECT_TRUE(m.intervalIkFkMixed);
             EXPECT_TRUE(m.intervalFixationMixed);
             EXPECT_FALSE(m.interpolationMixed);
             EXPECT_EQ(m.cell.interval.common.ik_fk, LayerFrame::IKFKType::GLOBAL_ROTATION);
             EXPECT_EQ(m.cell.interval.common.fixation, LayerFrame::Fixation::FULCRUM);
             EXPECT_EQ(m.cell.interval.interpolation, GeneralInterpolatorType::STEP);
             EXPECT_EQ(m.cell.interval.description_for_ai_interpolation, "first");
             EXPECT_EQ(m.cell.interval.settingsValues.at(3), bytes({1}));
             EXPECT_EQ(m.cell.key->tangents, LayerFrame::TangentsType::USER_DEFINED);
             EXPECT_EQ(m.cell.key->settingsValues.at(3), bytes({2}));
             EXPECT_EQ(m.cell.key->left_weight_velocity, 0.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const Layer*> pointers;
        for (const auto& l : c.layers) pointers.push_back(&l);
        c.check(layer::mixCellFromLayers(5, pointers, defaultKey, defaultInterval));
    }
}

TEST(MixedCells, CyclesOfEachLayerApply) {
    // The cycled layer has the key of 12 at 17; the plain one has none there.
    const Layer cycled = cycledLayer();
    const Layer plain = layerWithKeys({0});
    const auto mixed = layer::mixCellFromLayers(17, {&plain, &cycled}, layer::Key{}, layer::Interval{});
    ASSERT_TRUE(mixed.cell.key);
    EXPECT_EQ(mixed.cell.key->label, labelNumber(3));
    EXPECT_TRUE(mixed.keyPresenceMixed);
    EXPECT_TRUE(mixed.interpolationMixed);  // STEP against the LINEAR of 12
}

}  // namespace
