// The DNA asset over our own DNA layer: what it keeps after a failed read, its driver table,
// its undriven joints and the raw-to-GUI conversion of a linear rig.

#include "domain/scene/assets/dna_asset.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/dna_kit/definition.h"
#include "domain/scene/assets/dna_kit/reader.h"
#include "domain/scene/assets/dna_kit/rig.h"

namespace {

using domain::scene::assets::DnaAsset;
namespace kit = domain::scene::assets::dna_kit;
using testing::ThrowsMessage;

// Joints a, b, c; raw controls r0, r1 and b's four quaternion controls; GUI controls g0, g1
// mapped linearly onto r0 and r1.
kit::Definition rig() {
    kit::Definition d;
    d.joints = {"a", "b", "c"};
    d.rawControls = {"r0", "b.qy", "b.qx", "r1", "b.qw", "b.qz"};
    d.guiControls = {"g0", "g1"};
    d.neutralJointValues.assign(9 * d.joints.size(), 0.f);
    d.guiToRaw = {{0, 0, -1.f, 1.f, 2.f, 0.5f}, {1, 3, 0.f, 1.f, -4.f, 1.f}};
    return d;
}

kit::LinearMap map(std::vector<std::uint16_t> inputs, std::vector<std::uint16_t> outputs, std::vector<float> values) {
    kit::LinearMap m;
    m.inputs = std::move(inputs);
    m.outputs = std::move(outputs);
    m.values = std::move(values);
    return m;
}

std::shared_ptr<DnaAsset> loaded(const kit::Definition& d) {
    auto asset = std::make_shared<DnaAsset>();
    asset->setDna(kit::write(d));
    return asset;
}

std::vector<std::byte> bytesOf(const std::string& text) {
    std::vector<std::byte> bytes;
    for (char c : text) bytes.push_back(static_cast<std::byte>(c));
    return bytes;
}

std::vector<std::byte> keptBytes(const DnaAsset& asset) {
    return {asset.getDna().begin(), asset.getDna().end()};
}

TEST(DnaAsset, AnEmptyAssetHoldsNothing) {
    const DnaAsset asset;
    EXPECT_TRUE(asset.getDna().empty());
    EXPECT_EQ(asset.getDnaReader(), nullptr);
    EXPECT_EQ(asset.getRigLogic(), nullptr);
    EXPECT_TRUE(asset.jointNames().empty());
    EXPECT_TRUE(asset.rawControlNames().empty());
    EXPECT_TRUE(asset.guiControlNames().empty());
    EXPECT_TRUE(asset.blendShapeNames().empty());
    EXPECT_TRUE(asset.animatedMapNames().empty());
    EXPECT_TRUE(asset.undrivenJointNames().empty());
    EXPECT_THAT([&] { asset.rawToGuiControlValues({}); }, ThrowsMessage<common::ZvkException>("No DNA loaded"));
}

// It used to keep the previous DNA and drop the bytes it could not read, so a save lost them.
TEST(DnaAsset, AFailedReadKeepsOnlyTheNewBytes) {
    auto asset = loaded(rig());
    const std::vector<std::byte> unreadable = bytesOf("VDNA1{\"joints\":");
    EXPECT_THAT([&] { asset->setDna(unreadable); }, ThrowsMessage<common::ZvkException>("Failed to read the DNA file"));
    EXPECT_EQ(keptBytes(*asset), unreadable);
    EXPECT_EQ(asset->getDnaReader(), nullptr);
    EXPECT_EQ(asset->getRigLogic(), nullptr);
    EXPECT_TRUE(asset->getDrivers().empty());
    EXPECT_THAT([&] { asset->rawToGuiControlValues({}); }, ThrowsMessage<common::ZvkException>("No DNA loaded"));
    // A readable DNA loads again in full.
    asset->setDna(kit::write(rig()));
    EXPECT_EQ(asset->jointNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(asset->getDrivers().size(), 1u);
}

// It used to store the new reader while the old rig stayed, built from the reader released.
TEST(DnaAsset, AFailedDriverLookupLeavesNoRigOfAReleasedReader) {
    auto asset = loaded(rig());
    const auto clone = std::dynamic_pointer_cast<DnaAsset>(asset->clone());
    auto missing = rig();
    missing.rawControls.push_back("d.qx");
    const auto bytes = kit::write(missing);
    EXPECT_THAT([&] { asset->setDna(bytes); }, ThrowsMessage<common::ZvkException>("No d in the DNA"));
    EXPECT_EQ(keptBytes(*asset), bytes);
    EXPECT_EQ(asset->getDnaReader(), nullptr);
    EXPECT_EQ(asset->getRigLogic(), nullptr);
    EXPECT_TRUE(asset->getDrivers().empty());
    // A clone made before keeps the old DNA whole, its reader alive.
    ASSERT_NE(clone->getRigLogic(), nullptr);
    EXPECT_EQ(clone->jointNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(clone->rawToGuiControlValues({std::vector<float>(6, 0.5f)}).size(), 1u);
}

TEST(DnaAsset, DriversNameTheJointAndItsFourControls) {
    const auto asset = loaded(rig());
    EXPECT_EQ(asset->getDrivers(), (std::vector<DnaAsset::Driver>{{1, 2, 1, 5, 4}}));
    auto none = rig();
    none.rawControls = {"b.qy", "b.qw", "r"};
    none.guiToRaw.clear();
    EXPECT_TRUE(loaded(none)->getDrivers().empty());
}

TEST(DnaAsset, UndrivenJointsAreThoseNoGroupTwistOrSwingMoves) {
    const struct {
        const char* what;
        std::vector<kit::LinearMap> groups;
        std::vector<std::vector<std::uint16_t>> twists, swings;
        std::vector<std::string> undriven;
    } cases[] = {
        {"nothing moves", {}, {}, {}, {"a", "b", "c"}},
        // Output 13 is attribute 4 of joint 1: b.
        {"a non-zero row", {map({0, 3}, {13}, {0.f, 0.25f})}, {}, {}, {"a", "c"}},
        {"rows all zero", {map({0, 3}, {13, 18}, {0.f, 0.f, 0.f, 0.f})}, {}, {}, {"a", "b", "c"}},
        {"one row of two", {map({0}, {1, 26}, {0.f, -1.f})}, {}, {}, {"a", "b"}},
        {"a twist", {}, {{2}}, {}, {"a", "b"}},
        {"a swing", {}, {}, {{0, 1}}, {"c"}},
    };
    for (const auto& c : cases) {
        auto d = rig();
        d.jointGroups = c.groups;
        d.twists = c.twists;
        d.swings = c.swings;
        EXPECT_EQ(loaded(d)->undrivenJointNames(), c.undriven) << c.what;
    }
}

// GUI g maps onto raw r = slope · g + cut inside [from, to]: converting back gives g.
TEST(DnaAsset, RawToGuiInvertsALinearRig) {
    const auto asset = loaded(rig());
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::vector<std::vector<float>> frames;
    std::vector<std::vector<float>> expected;
    for (int f = 0; f < 6; ++f) {
        const float g0 = 2.f * unit(random) - 1.f;
        const float g1 = unit(random);
        std::vector<float> raw(6, 0.3f);
        raw[0] = 2.f * g0 + 0.5f;
        raw[3] = -4.f * g1 + 1.f;
        frames.push_back(raw);
        expected.push_back({g0, g1});
    }
    // A raw value whose GUI value falls outside its segment leaves the GUI control at 0.
    frames.push_back({5.f, 0.f, 0.f, 9.f, 0.f, 0.f});
    expected.push_back({0.f, 0.f});
    const auto gui = asset->rawToGuiControlValues(frames);
    ASSERT_EQ(gui.size(), expected.size());
    for (std::size_t f = 0; f < gui.size(); ++f) {
        ASSERT_EQ(gui[f].size(), 2u);
        EXPECT_NEAR(gui[f][0], expected[f][0], 1e-6f) << f;
        EXPECT_NEAR(gui[f][1], expected[f][1], 1e-6f) << f;
    }
    EXPECT_TRUE(asset->rawToGuiControlValues({}).empty());
}

TEST(DnaAsset, RawToGuiChecksEveryFrameBeforeConverting) {
    const auto asset = loaded(rig());
    const std::vector<std::vector<float>> frames = {std::vector<float>(6, 0.f), std::vector<float>(5, 0.f),
                                                    std::vector<float>(6, 0.f)};
    EXPECT_THAT([&] { asset->rawToGuiControlValues(frames); },
                ThrowsMessage<common::ZvkException>("Expected 6 raw control values per frame"));
}

TEST(DnaAsset, NameListsFollowDnaOrder) {
    auto d = rig();
    d.blendShapes = {"smile", "blink"};
    d.animatedMaps = {"m1", "m0"};
    const auto asset = loaded(d);
    EXPECT_EQ(asset->jointNames(), d.joints);
    EXPECT_EQ(asset->rawControlNames(), d.rawControls);
    EXPECT_EQ(asset->guiControlNames(), d.guiControls);
    EXPECT_EQ(asset->blendShapeNames(), d.blendShapes);
    EXPECT_EQ(asset->animatedMapNames(), d.animatedMaps);
    EXPECT_EQ(keptBytes(*asset), kit::write(d));
}

}  // namespace
