#include <functional>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/editor_scene.h"

namespace {

using namespace scene_test;
using Impl = DataEditorBaseImpl;

class DataEditorTest : public ::testing::Test {
protected:
    EditorScene scene;
    DataEditor editor = scene.dataEditor();

    Data::Value value(const DataId& id, std::size_t frame = 0) {
        const Data& data = access::data::get(id, scene.topology);
        return access::data_value::get(id, scene.topology,
                                       data.mode == Data::Mode::Static ? scene.statics : scene.frames.at(frame));
    }
    const Data& record(const DataId& id) { return access::data::get(id, scene.topology); }

    // Runs f and expects common::ZvkException with exactly message.
    static void expectRefusal(const std::function<void()>& f, const std::string& message) {
        try {
            f();
            ADD_FAILURE() << "no refusal: " << message;
        } catch (const common::ZvkException& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
};

TEST_F(DataEditorTest, NewDataGetTheirDefaultsAndSlots) {
    const Data& mass = record(scene.mass);
    EXPECT_EQ(mass.lerpMode, Data::Lerp_mode::Linear);
    EXPECT_FALSE(mass.period.has_value());
    EXPECT_TRUE(mass.applyEulerFilter);
    EXPECT_FALSE(mass.explicitLinear);
    EXPECT_EQ(mass.objectId, scene.arm);
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(std::get<Eigen::Vector3f>(value(scene.position, f)), Eigen::Vector3f(1, 2, 3));
    }
    // Temporary data get no slot: the float vectors hold mass and unit (static) and weight (animation).
    EXPECT_EQ(values<float>(scene.statics).size(), 2u);
    EXPECT_EQ(values<float>(scene.frames.at(2)).size(), 1u);
    // Every data of an object is a node of its group.
    EXPECT_EQ(scene.topology.hierarchyUpdate().parentGroupId(domain::hierarchy_update::NodeId(scene.mass)),
              scene.groupOf(scene.arm));
}

TEST_F(DataEditorTest, AddingRefusalsLeaveTheStorages) {
    expectRefusal([&] { editor.addData(scene.arm, "again", Data::Mode::Static, 1.0f, scene.mass); },
                  fmt::format("addData: data with id {} already exists", scene.mass));
    EXPECT_EQ(values<float>(scene.statics).size(), 2u);

    const GroupId orphan = newId<GroupId>();
    scene.topology.hierarchyUpdate().newGroup("orphan", orphan);
    expectRefusal(
        [&] {
            Impl::addData(scene.topology, scene.statics, scene.frames, orphan, "x", Data::Mode::Static, 1.0f,
                          newId<DataId>());
        },
        fmt::format("addData: Couldn't find parent object for group {}", orphan));
    EXPECT_EQ(scene.topology.data().size(), 6u);
}

TEST_F(DataEditorTest, EqualConstantsAreSharedByNameAndValue) {
    const Data again = editor.addConstantData("unit", 1.0f, newId<DataId>());
    EXPECT_EQ(again.id, scene.unit);
    EXPECT_NE(editor.addConstantData("unit", 2.0f, newId<DataId>()).id, scene.unit);
    EXPECT_NE(editor.addConstantData("other", 1.0f, newId<DataId>()).id, scene.unit);
    EXPECT_EQ(values<float>(scene.statics).size(), 4u);

    const Setting level = editor.addConstantSetting("level", std::int8_t{-3}, newId<SettingId>());
    EXPECT_EQ(level.id, scene.level);
    EXPECT_EQ(scene.settingsBuffer.size(), 2u);
}

TEST_F(DataEditorTest, ValueWritesRefuseConstantsTemporariesAndOtherTypes) {
    expectRefusal([&] { editor.setDataValue(scene.unit, 3.0f); },
                  fmt::format("set_data_value: data with id {} is constant", scene.unit));
    expectRefusal([&] { editor.setDataValue(scene.speed, 3.0f); },
                  "Temporary data is computed by the temporary graph and cannot be edited directly");
    expectRefusal([&] { editor.setDataValue(scene.mass, Eigen::Vector3f(1, 1, 1)); },
                  fmt::format("set_data_value: can not set value of type Vector3f for data with type float with id {} ",
                              scene.mass));
    EXPECT_EQ(std::get<float>(value(scene.mass)), 2.5f);

    editor.setDataValue(scene.weight, 4.0f);
    for (std::size_t f = 0; f < 3; ++f) EXPECT_EQ(std::get<float>(value(scene.weight, f)), 4.0f);
}

TEST_F(DataEditorTest, FrameListsAreCheckedBeforeWriting) {
    expectRefusal(
        [&] {
            editor.setDataValue(scene.weight, DataEditor::Frames{1, 7}, 5.0f);
        },
        fmt::format("set_data_value: cannot set value on frame 7 for data with id {}, last frame in "
                    "animation is 2",
                    scene.weight));
    EXPECT_EQ(std::get<float>(value(scene.weight, 1)), 10.0f);
    editor.setDataValue(scene.weight, DataEditor::Frames{}, 5.0f);
    editor.setDataValue(scene.weight, 2, 5.0f);
    EXPECT_EQ(std::get<float>(value(scene.weight, 2)), 5.0f);
    EXPECT_EQ(std::get<float>(value(scene.weight, 1)), 10.0f);
    expectRefusal([&] { editor.setDataValue(scene.mass, DataEditor::Frames{0}, 5.0f); },
                  "Only supported Animation data");

    expectRefusal(
        [&] {
            editor.setDataValues(scene.weight, {0, 1, 2}, {1.0f, 2.0f});
        },
        fmt::format("set_data_values: 3 frames and 2 values given for data with id {}", scene.weight));
    editor.setDataValues(scene.weight, {0, 2}, {1.0f, 3.0f});
    EXPECT_EQ(std::get<float>(value(scene.weight, 0)), 1.0f);
    EXPECT_EQ(std::get<float>(value(scene.weight, 2)), 3.0f);
}

TEST_F(DataEditorTest, CopyingNeedsTheSameModeAndType) {
    const DataId second = editor.addData(scene.hand, "grip", Data::Mode::Animation, 0.5f, newId<DataId>()).id;
    editor.copyData({{scene.weight, second}});
    EXPECT_EQ(std::get<float>(value(second, 1)), 10.0f);
    expectRefusal(
        [&] {
            editor.copyData({{scene.weight, scene.mass}});
        },
        "The copied data has different types of mode");
    expectRefusal(
        [&] {
            editor.copyData({{scene.weight, scene.position}});
        },
        "The copied data has different types of data");
    expectRefusal([&] { editor.copyData({{DataId(), scene.mass}}); }, "Attempt to copy by null id");
}

TEST_F(DataEditorTest, RecordEditsKeepTheRecordAtItsSlot) {
    Impl::setDataPeriod(scene.topology, scene.weight, 360.0f);
    Impl::setDataLerpMode(scene.topology, scene.weight, Data::Lerp_mode::Spherical);
    editor.setDataName(scene.weight, "load");
    EXPECT_EQ(record(scene.weight).period, 360.0f);
    EXPECT_EQ(record(scene.weight).name, "load");

    // A function that would move the record away from its value slot is refused whole.
    const std::vector<std::function<void(Data&)>> moves{
        [](Data& d) { d.id = newId<DataId>(); },
        [](Data& d) { d.mode = Data::Mode::Static; },
        [](Data& d) { d.type = 2 + 1; },
        [&](Data& d) {
            d.objectId = scene.hand;
            d.name = "moved";
        },
    };
    for (const auto& move : moves) {
        EXPECT_THROW(Impl::editData(scene.topology, scene.weight, move), common::ZvkException);
        EXPECT_EQ(record(scene.weight).name, "load");
        EXPECT_EQ(record(scene.weight).mode, Data::Mode::Animation);
        EXPECT_EQ(std::get<float>(value(scene.weight, 1)), 10.0f);
    }
    const auto missing = newId<DataId>();
    expectRefusal([&] { Impl::setDataName(scene.topology, missing, "x"); },
                  fmt::format("edit_data: data with id {} does not exist", missing));
}

TEST_F(DataEditorTest, SettingRecordEditsKeepTheRecordAtItsSlot) {
    editor.setSettingName(scene.mode, "stance");
    EXPECT_THROW(Impl::editSetting(scene.topology, scene.mode, [](Setting& s) { s.mode = Setting::Mode::Static; }),
                 common::ZvkException);
    EXPECT_THROW(Impl::editSetting(scene.topology, scene.mode, [](Setting& s) { s.type = 0; }), common::ZvkException);
    const Setting& mode = access::setting::get(scene.mode, scene.topology);
    EXPECT_EQ(mode.name, "stance");
    EXPECT_EQ(mode.mode, Setting::Mode::Animation);
    EXPECT_EQ(std::get<std::int8_t>(access::setting_value::get(scene.mode, 10, scene.topology, scene.layers)), 4);
}

TEST_F(DataEditorTest, SettingWrites) {
    expectRefusal([&] { editor.setSettingValue(scene.mode, Setting::Value(true)); },
                  fmt::format("set_setting_value: setting with id {} has not 'Static' mode", scene.mode));
    expectRefusal([&] { editor.setSettingValue(scene.locked, Setting::Value(std::int8_t{2})); },
                  fmt::format("set_setting_value: can not set value of type int for setting with type bool with id {} ",
                              scene.locked));
    editor.setSettingValue(scene.locked, Setting::Value(false));
    EXPECT_FALSE(std::get<bool>(access::setting_value::get(scene.locked, scene.topology, scene.settingsBuffer)));

    editor.setSettingValues(scene.mode, {0, 10}, {std::int8_t{1}, std::int8_t{2}});
    EXPECT_EQ(std::get<std::int8_t>(access::setting_value::get(scene.mode, 10, scene.topology, scene.layers)), 2);
    expectRefusal([&] { editor.setSettingValues(scene.locked, {0}, {true}); },
                  fmt::format("set_setting_values: setting with id {} is not an animation setting", scene.locked));

    DataEditor withoutLayers(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, nullptr, nullptr);
    expectRefusal([&] { withoutLayers.setSettingValue(scene.mode, 0, Setting::Value(std::int8_t{1})); },
                  "DataEditor has to comprise layers");
    expectRefusal([&] { withoutLayers.setSettingValues(scene.mode, {0}, {std::int8_t{1}}); },
                  "DataEditor has to comprise layers");
    expectRefusal([&] { withoutLayers.addCustomDescription("name", "{}"); }, "DataEditor: no descriptionStorage");
}

TEST_F(DataEditorTest, NewAnimationSettingsGetTheirByteInEveryKeyAndInterval) {
    const SettingId on = Impl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, scene.arm, "on",
                                          Setting::Value(true), Setting::Mode::Animation, newId<SettingId>())
                             .id;
    for (const std::uint64_t frame : {0u, 5u, 10u, 20u}) {
        EXPECT_TRUE(std::get<bool>(access::setting_value::get(on, frame, scene.topology, scene.layers))) << frame;
        EXPECT_EQ(std::get<std::int8_t>(access::setting_value::get(scene.mode, frame, scene.topology, scene.layers)),
                  4);
    }
    expectRefusal(
        [&] {
            Impl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, scene.arm, "on", Setting::Value(true),
                             Setting::Mode::Animation, on);
        },
        fmt::format("add_setting: setting with id {} already exists", on));
}

TEST_F(DataEditorTest, WritesThroughABehaviourProperty) {
    auto behaviours = scene.behaviourEditor();
    ASSERT_TRUE(behaviours.setBehaviourData(scene.gauge, "gain", scene.mass));
    ASSERT_TRUE(behaviours.setBehaviourSetting(scene.gauge, "active", scene.locked));
    Impl::setBehaviourData(scene.topology, scene.statics, scene.frames, scene.gauge, "gain", 7.0f);
    EXPECT_EQ(std::get<float>(value(scene.mass)), 7.0f);
    Impl::setBehaviourSetting(scene.topology, scene.settingsBuffer, scene.gauge, "active", Setting::Value(false));
    EXPECT_FALSE(std::get<bool>(access::setting_value::get(scene.locked, scene.topology, scene.settingsBuffer)));

    EXPECT_THROW(Impl::setBehaviourData(scene.topology, scene.statics, scene.frames, scene.gauge, "Gain", 1.0f),
                 std::runtime_error);
    try {
        Impl::getIdTo<DataId>(scene.topology, scene.gauge, "label");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  fmt::format("get_behaviour_property: wrong data type for property \"label\" for behaviour with id {}",
                              scene.gauge));
    }
}

TEST_F(DataEditorTest, RecordRefusalsNameTheirIdAndChangeNothing) {
    const GroupId orphan = newId<GroupId>();
    scene.topology.hierarchyUpdate().newGroup("orphan", orphan);
    const auto missingSetting = newId<SettingId>();
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    const std::vector<Case> cases{
        {[&] { editor.addConstantData("fresh", 2.0f, scene.mass); },
         fmt::format("add_constant_data: data with id {} already exists", scene.mass)},
        {[&] { editor.addConstantSetting("fresh", true, scene.locked); },
         fmt::format("add_constant_setting: setting with id {} already exists", scene.locked)},
        {[&] {
             Impl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, scene.arm, "again", true,
                              Setting::Mode::Static, scene.locked);
         },
         fmt::format("add_setting: setting with id {} already exists", scene.locked)},
        {[&] {
             Impl::addSetting(scene.topology, scene.settingsBuffer, &scene.layers, orphan, "x", true,
                              Setting::Mode::Static, newId<SettingId>());
         },
         fmt::format("add_setting: Couldn't find parent object for group {}", orphan)},
        {[&] { Impl::addAnimationSettingData(scene.topology, nullptr, scene.arm, "x", true, newId<SettingId>()); },
         "DataEditor has to comprise layers"},
        {[&] { Impl::setSettingName(scene.topology, missingSetting, "x"); },
         fmt::format("edit_setting: setting with id {} does not exist", missingSetting)},
        {[&] { editor.setSettingValue(missingSetting, Setting::Value(true)); },
         fmt::format("set_setting_value: setting with id {} does not exist", missingSetting)},
    };
    for (const auto& c : cases) {
        const auto data = scene.topology.data().size();
        const auto settings = scene.topology.settings().size();
        const auto bytes = scene.settingsBuffer.size();
        const auto floats = values<float>(scene.statics).size();
        expectRefusal(c.run, c.message);
        EXPECT_EQ(scene.topology.data().size(), data);
        EXPECT_EQ(scene.topology.settings().size(), settings);
        EXPECT_EQ(scene.settingsBuffer.size(), bytes);
        EXPECT_EQ(values<float>(scene.statics).size(), floats);
    }
}

TEST_F(DataEditorTest, DescriptionOperationsReachTheBoundStorage) {
    using descriptions::IfNotFound;
    const auto id = editor.addCustomDescription("Gear", "{\"v\": 1}");
    EXPECT_EQ(scene.descriptions.getDescriptionValue(id, IfNotFound::Throw), "{\"v\": 1}");
    editor.changeCustomDescriptionValue(id, "{}");
    EXPECT_EQ(scene.descriptions.getDescriptionValue(id, IfNotFound::Throw), "{}");
    Impl::addDescriptionLink(id, scene.mass, scene.descriptions);
    EXPECT_EQ(scene.descriptions.getDescriptionIdByLinkedId(scene.mass, IfNotFound::Throw), id);
    Impl::removeDescriptionLink(scene.mass, scene.descriptions);
    EXPECT_TRUE(scene.descriptions.getDescriptionIdByLinkedId(scene.mass, IfNotFound::ReturnEmpty).isNull());
    editor.removeCustomDescription(id);
    EXPECT_FALSE(scene.descriptions.hasCustomDescriptions());
}

}  // namespace
