#include "domain/scene/model/base_editor_viewers/data_viewer.h"

#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/base_editor_viewers/cluster_editor.h"
#include "domain/scene/model/descriptions/storage.h"
#include "error_case.h"
#include "scenecore/support/probe_behaviours.h"
#include "small_scene.h"

namespace {

using namespace model_access_test;
using Impl = DataViewerBaseImpl;
using descriptions::IfNotFound;

// The small scene with a descriptions storage in which "mass" is linked to a standard
// description, and a Probe behaviour.
struct ViewerScene : SmallScene {
    descriptions::Storage storage;
    BehaviourId probe = addBehaviour(arm, std::make_unique<Probe>());

    ViewerScene() { storage.addLinkByStandardDescriptionName("Slider Float0-1", mass); }
    DataViewer viewer() const {
        return DataViewer(topology, statics, frames, temporary, settingsBuffer, &storage, &layers);
    }
    DataViewer bareViewer() const {
        return DataViewer(topology, statics, frames, temporary, settingsBuffer, nullptr, nullptr);
    }
};

using ErrorCase = model_access_test::ErrorCase<ViewerScene>;
class DataViewerErrorTest : public testing::TestWithParam<ErrorCase> {};

const DataId unknownData(Guid::generateGuidByName("unknown data"));
const SettingId unknownSetting(Guid::generateGuidByName("unknown setting"));

TEST_P(DataViewerErrorTest, FailsWithTheFixedText) {
    expectFixedFailure(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, DataViewerErrorTest,
    testing::Values(
        ErrorCase{"UnknownData", [](const ViewerScene& s) { s.viewer().getData(unknownData); },
                  [](const ViewerScene&) { return fmt::format("data({}) not found", unknownData); }, true},
        ErrorCase{"UnknownSetting", [](const ViewerScene& s) { s.viewer().getSettingName(unknownSetting); },
                  [](const ViewerScene&) { return fmt::format("setting({}) not found", unknownSetting); }},
        ErrorCase{"StaticValueOfAnimationData", [](const ViewerScene& s) { s.viewer().getDataValue(s.weight); },
                  [](const ViewerScene& s) {
                      return fmt::format("getDataValue: static data with id {} does not exists", s.weight);
                  }},
        ErrorCase{"FramePastTheAnimation", [](const ViewerScene& s) { s.viewer().getDataValue(s.weight, 3); },
                  [](const ViewerScene& s) {
                      return fmt::format(
                          "getDataValue: cannot get value on frame 3 for data with id {}, last frame in animation is 2",
                          s.weight);
                  }},
        ErrorCase{"StaticDataAtAFrame", [](const ViewerScene& s) { s.viewer().getDataValue(s.mass, 1); },
                  [](const ViewerScene&) { return std::string("Data storage not available"); }},
        ErrorCase{"ValuesOfStaticData", [](const ViewerScene& s) { s.viewer().getDataValues(s.mass); },
                  [](const ViewerScene& s) {
                      return fmt::format("getDataValues: animation data with id {} does not exist", s.mass);
                  }},
        ErrorCase{"FrameSettingWithoutLayers", [](const ViewerScene& s) { s.bareViewer().getSettingValue(s.on, 0); },
                  [](const ViewerScene&) { return std::string("DataViewer has to comprise layers"); }, true},
        ErrorCase{"SettingValuesWithoutLayers", [](const ViewerScene& s) { s.bareViewer().getSettingValues(s.on); },
                  [](const ViewerScene&) { return std::string("DataViewer has to comprise layers"); }, true},
        ErrorCase{"SettingValuesOfStaticSetting", [](const ViewerScene& s) { s.viewer().getSettingValues(s.locked); },
                  [](const ViewerScene& s) {
                      return fmt::format("getSettingValues: animation setting with id {} does not exist", s.locked);
                  },
                  true},
        ErrorCase{"NoDescriptionStorage", [](const ViewerScene& s) { s.bareViewer().getDescriptionNames(); },
                  [](const ViewerScene&) { return std::string("DataViewer: no descriptionStorage"); }, true},
        ErrorCase{"PropertyOfUnknownBehaviour",
                  [](const ViewerScene& s) { Impl::getProperty(s.topology, BehaviourId(), "gain"); },
                  [](const ViewerScene&) {
                      return fmt::format("common: behaviour with id {} does not exist", BehaviourId());
                  }},
        ErrorCase{"UnknownProperty", [](const ViewerScene& s) { Impl::getProperty(s.topology, s.probe, "caption"); },
                  [](const ViewerScene& s) {
                      return fmt::format("common: behaviour with id {} does not have property caption", s.probe);
                  }}),
    CaseName());

TEST(DataViewerTest, TypeNamesOfEveryValueType) {
    ViewerScene s;
    const std::vector<std::string> names{"bool",     "int",      "float",       "Vector3f", "Vector4f", "Rotation",
                                         "Matrix3f", "Matrix4f", "Quaternionf", "string",   "Vector3b"};
    for (std::uint64_t type = 0; type < names.size(); ++type) {
        const auto id = s.addData(s.bare, "v" + std::to_string(type), Data::Mode::Static, type);
        EXPECT_EQ(s.viewer().getDataTypeName(id), names[type]);
    }
    EXPECT_EQ(s.viewer().getSettingTypeName(s.mode), "int");
    EXPECT_EQ(s.viewer().getSettingTypeName(s.on), "bool");
    const auto odd = s.addData(s.bare, "odd", Data::Mode::Static, 11);
    EXPECT_THROW(
        try { s.viewer().getDataTypeName(odd); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid value type index 11");
            throw;
        },
        std::runtime_error);
}

TEST(DataViewerTest, IdsByOwnerAndName) {
    const ViewerScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getDataId(s.arm, "weight"), s.weight);
    EXPECT_EQ(viewer.getSettingId(s.hand, "flag"), s.flag);
    const auto& none = viewer.getDataId(s.arm, "Weight");
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(viewer.hasData(none));
    EXPECT_TRUE(viewer.hasSetting(s.level));
    EXPECT_TRUE(viewer.getSettingId(s.bare, "on").isNull());
    auto all = viewer.getAllDataId(s.arm);
    std::sort(all.begin(), all.end());
    auto expected = std::vector<DataId>{s.mass, s.position, s.weight, s.speed};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_EQ(viewer.getAllSettingsId(s.hand), std::vector<SettingId>{s.flag});
    EXPECT_TRUE(viewer.getAllDataId(s.bare).empty());
    EXPECT_EQ(viewer.getDataName(s.tilt), "tilt");
    EXPECT_EQ(viewer.getSetting(s.mode).name, "mode");
}

TEST(DataViewerTest, ValuesByMode) {
    const ViewerScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(std::get<float>(viewer.getDataValue(s.mass)), 2.5f);
    EXPECT_EQ(std::get<float>(viewer.getDataValue(s.weight, 2)), 20.0f);
    EXPECT_EQ(std::get<float>(viewer.getDataValue(s.speed, 2)), 4.0f);
    for (std::uint64_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(std::get<float>(viewer.unionGetDataValue(s.mass, frame)), 2.5f);
    }
    EXPECT_EQ(std::get<Eigen::Vector3f>(viewer.unionGetDataValue(s.position, 1)), Eigen::Vector3f(1, 0, 0));
    EXPECT_THROW(viewer.unionGetDataValue(s.mass, 3), std::out_of_range);
    EXPECT_EQ(viewer.getAnimationSize(), 3u);

    std::vector<float> weights, speeds;
    for (const auto& value : viewer.getDataValues(s.weight)) weights.push_back(std::get<float>(value));
    for (const auto& value : viewer.getDataValues(s.speed)) speeds.push_back(std::get<float>(value));
    EXPECT_EQ(weights, (std::vector<float>{0, 10, 20}));
    EXPECT_EQ(speeds, (std::vector<float>{0, 2, 4}));
}

TEST(DataViewerTest, SettingValuesByMode) {
    const ViewerScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getSettingValue(s.locked), Setting::Value(true));
    EXPECT_EQ(viewer.getSettingValue(s.on, 10), Setting::Value(true));
    EXPECT_EQ(viewer.getSettingValues(s.mode),
              (std::vector<Setting::Value>{std::int8_t{0}, std::int8_t{4}, std::int8_t{4}}));
}

TEST(DataViewerTest, SettingValuesReadKeysWhereKeysStart) {
    ViewerScene s;
    s.frames.resize(12, s.frames.front());
    const auto values = s.viewer().getSettingValues(s.on);
    ASSERT_EQ(values.size(), 12u);
    for (std::size_t frame = 0; frame < values.size(); ++frame) {
        EXPECT_EQ(values[frame], Setting::Value(frame == 10)) << frame;
    }
}

TEST(DataViewerTest, PropertyByName) {
    const ViewerScene s;
    const auto [behaviour, property] = Impl::getProperty(s.topology, s.probe, "gain");
    EXPECT_EQ(behaviour->id, s.probe);
    EXPECT_EQ(property.get_name(), "gain");
}

TEST(DataViewerTest, ClustersAndDescriptions) {
    ViewerScene s;
    ClusterEditor(s.topology).addCluster({s.weight}, "w");
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getClusterViewer().clusterName(0), "w");
    EXPECT_EQ(Impl::getDescriptionNameByLinkedId(s.mass, s.storage, IfNotFound::Throw), "Slider Float0-1");
    const auto id = Impl::getDescriptionIdByLinkedId(s.mass, s.storage, IfNotFound::Throw);
    EXPECT_EQ(viewer.getStandardDescriptionIdByName("Slider Float0-1", IfNotFound::Throw), id);
    EXPECT_EQ(viewer.getDescriptionName(id, IfNotFound::Throw), "Slider Float0-1");
    EXPECT_EQ(viewer.getDescriptionValue(id, IfNotFound::Throw),
              Impl::getDescriptionValueByLinkedId(s.mass, s.storage, IfNotFound::Throw));
    EXPECT_EQ(Impl::getDescriptionNameByLinkedId(s.weight, s.storage, IfNotFound::ReturnEmpty), "");
    EXPECT_THROW(Impl::getDescriptionNameByLinkedId(s.weight, s.storage, IfNotFound::Throw), common::ZvkException);
    const auto names = viewer.getDescriptionNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Slider Float0-1"), names.end());
}

}  // namespace
