#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/layers_container.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "error_case.h"
#include "small_scene.h"

namespace {

using namespace model_access_test;
namespace access = domain::scene::model::access;

using ErrorCase = model_access_test::ErrorCase<SmallScene, true>;
class AccessErrorTest : public testing::TestWithParam<ErrorCase> {};

const DataId unknownData(Guid::generateGuidByName("unknown data"));
const SettingId unknownSetting(Guid::generateGuidByName("unknown setting"));
const ObjectId unknownObject(Guid::generateGuidByName("unknown object"));

TEST_P(AccessErrorTest, FailsWithTheFixedText) {
    expectFixedFailure(GetParam());
}

std::string fixed(const char* text) {
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, AccessErrorTest,
    testing::Values(
        ErrorCase{"DataGet", [](SmallScene& s) { access::data::get(unknownData, s.topology); },
                  [](const SmallScene&) { return fmt::format("data({}) not found", unknownData); }},
        ErrorCase{
            "ModeRankOfEmptyBucket",
            [](SmallScene&) { access::data::getByModeRank(0, Data::Mode::Static, Topology()); },
            [](const SmallScene&) { return fixed("data::getByModeRank: rank is too large; rank=0; bucketSize=0"); }},
        ErrorCase{
            "ModeRankPastBucket", [](SmallScene& s) { access::mode_rank::id(2, Data::Mode::Animation, s.topology); },
            [](const SmallScene&) { return fixed("data::getByModeRank: rank is too large; rank=2; bucketSize=2"); }},
        ErrorCase{"TypeRankOfUnknownData", [](SmallScene& s) { access::type_rank::get(unknownData, s.topology); },
                  [](const SmallScene&) { return fixed("wrong dataId"); }},
        ErrorCase{
            "TypeRankOfUnexpectedMode",
            [](SmallScene& s) { access::type_rank::get(s.mass, s.topology, Data::Mode::Animation); },
            [](const SmallScene& s) { return fmt::format("unexpected data mode: 'static' for 'mass' ({})", s.mass); }},
        ErrorCase{"TypeRankOfNullPin",
                  [](SmallScene& s) {
                      access::type_rank::get(access::data::findPinned(unknownData, s.topology), s.topology);
                  },
                  [](const SmallScene&) { return fixed("pinned.data is null"); }},
        ErrorCase{"TypeRankOfUnknownSetting", [](SmallScene& s) { access::type_rank::get(unknownSetting, s.topology); },
                  [](const SmallScene&) { return fmt::format("setting not found: {}", unknownSetting); }},
        ErrorCase{"ObjectRankOfUnknownObject", [](SmallScene& s) { access::type_rank::get(unknownObject, s.topology); },
                  [](const SmallScene&) { return fmt::format("object not found: {}", unknownObject); }},
        ErrorCase{"ObjectGet", [](SmallScene& s) { access::model_object::get(unknownObject, s.topology); },
                  [](const SmallScene&) { return fmt::format("model object({}) not found", unknownObject); }},
        ErrorCase{"ParentOfObjectWithoutBasic",
                  [](SmallScene& s) { access::model_object::getParentId(s.bare, s.topology); },
                  [](const SmallScene& s) {
                      return fmt::format("Object with id: {} doesn't have a Basic behaviour", s.bare);
                  },
                  false},
        ErrorCase{"SettingGet", [](SmallScene& s) { access::setting::get(unknownSetting, s.topology); },
                  [](const SmallScene&) { return fmt::format("setting({}) not found", unknownSetting); }},
        ErrorCase{"SettingIndex", [](SmallScene& s) { access::setting_index::get(unknownSetting, s.topology); },
                  [](const SmallScene&) { return fmt::format("setting not found: {}", unknownSetting); }},
        ErrorCase{"TemporaryReadWithTwoViews",
                  [](SmallScene& s) {
                      access::data_value::get(s.speed, s.topology, Data_value_view(s.statics),
                                              Data_value_view(s.frames[0]));
                  },
                  [](const SmallScene&) { return fixed("Data source for mode 'temporary' not available"); }, false},
        ErrorCase{"TemporaryWrite",
                  [](SmallScene& s) { access::data_value::set(s.speed, s.topology, s.statics, s.frames[0], 1.0f); },
                  [](const SmallScene&) { return fixed("Data sink for mode 'temporary' not available"); }, false},
        ErrorCase{"StaticReadOfAnimationSetting",
                  [](SmallScene& s) { access::setting_value::get(s.on, s.topology, s.settingsBuffer); },
                  [](const SmallScene&) {
                      return fixed("The current value retrieval logic for settings is only for static settings");
                  }},
        ErrorCase{"FrameReadOfStaticSetting",
                  [](SmallScene& s) { access::setting_value::get(s.locked, 0, s.topology, s.layers); },
                  [](const SmallScene&) {
                      return fixed("The current value retrieval logic for settings is only for animation settings");
                  }},
        ErrorCase{"FrameReadOfUnknownSetting",
                  [](SmallScene& s) { access::setting_value::get(unknownSetting, 0, s.topology, s.layers); },
                  [](const SmallScene&) { return fmt::format("setting not found: {}", unknownSetting); }},
        ErrorCase{"StaticWriteOfAnimationSetting",
                  [](SmallScene& s) { access::setting_value::set(s.on, s.topology, s.settingsBuffer, true); },
                  [](const SmallScene&) {
                      return fixed("The current value change logic for settings is only for static settings");
                  }},
        ErrorCase{"FrameWriteOfStaticSetting",
                  [](SmallScene& s) { access::setting_value::set(s.locked, 0, s.topology, s.layers, true); },
                  [](const SmallScene&) {
                      return fixed("The current value change logic for settings is only for animation settings");
                  }},
        ErrorCase{"FrameWriteOfWrongType",
                  [](SmallScene& s) {
                      access::setting_value::set(s.on, 0, s.topology, s.layers, Setting::Value(std::int8_t{1}));
                  },
                  [](const SmallScene&) {
                      return fixed("The type setting does not match the previously set. Old type:0, new type:1");
                  }},
        ErrorCase{
            "TypedSettingById",
            [](SmallScene& s) { access::setting_value_typed::get<bool>(unknownSetting, s.topology, s.settingsBuffer); },
            [](const SmallScene&) {
                return fmt::format("access::setting_value::get; id: {}; error: setting not found: {}", unknownSetting,
                                   unknownSetting);
            }},
        ErrorCase{"TypedSettingByIndex",
                  [](SmallScene& s) { access::setting_value_typed::get<bool>(9, s.settingsBuffer); },
                  [](const SmallScene&) { return fixed("access::setting_value::get; index: 9; error: "); }, true, true},
        ErrorCase{"BehaviourOfObject",
                  [](SmallScene& s) { access::behaviour::get<behaviour::RigidBody>(s.arm, s.topology); },
                  [](const SmallScene& s) {
                      return fmt::format(
                          "behaviour 'domain::scene::model::behaviour::RigidBody' not found; objectId={}", s.arm);
                  }},
        ErrorCase{"BehaviourById",
                  [](SmallScene& s) {
                      access::behaviour::get<behaviour::Basic>(Behaviour::id_to<behaviour::Basic>(s.armBasic),
                                                               Topology());
                  },
                  [](const SmallScene& s) {
                      return fmt::format("behaviour 'domain::scene::model::behaviour::Basic' not found; behaviourId={}",
                                         s.armBasic);
                  }}),
    CaseName());

TEST(AccessRecordsTest, RanksFollowBucketsAndInsertionOrder) {
    SmallScene s;
    EXPECT_EQ(access::data::get(s.weight, s.topology).name, "weight");
    EXPECT_EQ(access::data::find(unknownData, s.topology), nullptr);
    EXPECT_EQ(access::mode_rank::get(s.weight, s.topology), 1u);
    EXPECT_EQ(access::mode_rank::id(0, Data::Mode::Animation, s.topology), s.position);
    EXPECT_EQ(access::type_rank::get(s.weight, s.topology, Data::Mode::Animation), 0u);
    EXPECT_EQ(access::type_rank::get(s.tilt, s.topology), 0u);
    EXPECT_EQ(access::type_rank::get(s.mode, s.topology), 1u);
    EXPECT_EQ(access::type_rank::get(s.flag, s.topology), 0u);
    EXPECT_EQ(access::type_rank::get(s.hand, s.topology), 1u);
    EXPECT_EQ(access::setting_index::get(s.level, s.topology), 1u);
    EXPECT_EQ(access::setting_index::get(s.flag, s.topology), 2u);
    EXPECT_EQ(access::model_object::getParentId(s.hand, s.topology), s.arm);
    EXPECT_TRUE(access::model_object::getParentId(s.arm, s.topology).isNull());
    EXPECT_EQ(access::storage::size(s.frames[0]), 2u);
    EXPECT_EQ(access::storage::size(2, Data::Mode::Static, s.topology), 1u);
    EXPECT_EQ(access::storage::size(4, Data::Mode::Static, s.topology), 0u);
}

TEST(AccessDataValueTest, ReadsAndWritesTheSlotOfTheDataMode) {
    SmallScene s;
    EXPECT_EQ(std::get<float>(access::data_value::get(s.mass, s.topology, s.statics)), 2.5f);
    EXPECT_EQ(std::get<float>(access::data_value::get(s.weight, s.topology, Data_value_view(s.statics),
                                                      Data_value_view(s.frames[2]))),
              20.0f);
    EXPECT_EQ(std::get<float>(access::data_value::get(s.speed, s.topology, {}, {}, s.temporary.at(4))), 8.0f);

    access::data_value::set(s.weight, s.topology, s.statics, s.frames[1], 5.0f);
    access::data_value::set(s.mass, s.topology, s.statics, s.frames[1], 7.0f);
    EXPECT_EQ(values<float>(s.frames[1])[0], 5.0f);
    EXPECT_EQ(values<float>(s.statics)[0], 7.0f);
    access::data_value::setByModeRank(0, Data::Mode::Animation, s.topology, s.frames[0], Eigen::Vector3f(1, 2, 3));
    EXPECT_EQ(
        std::get<Eigen::Vector3f>(access::data_value::getByModeRank(0, Data::Mode::Animation, s.topology, s.frames[0])),
        Eigen::Vector3f(1, 2, 3));
}

TEST(AccessDataValueTest, WrongAlternativeOrSlotWritesNothing) {
    SmallScene s;
    EXPECT_THROW(access::data_value::setByTypeRank(0, 2, s.statics, 3), std::bad_variant_access);
    EXPECT_THROW(access::data_value::setByTypeRank(1, 2, s.statics, 3.0f), std::out_of_range);
    EXPECT_THROW(access::data_value::getByTypeRank(1, 2, s.statics), std::out_of_range);
    EXPECT_EQ(values<float>(s.statics)[0], 2.5f);
}

TEST(AccessSettingValueTest, ConversionsByType) {
    EXPECT_EQ(access::setting_value::convert(Setting::Value(true)), std::byte{1});
    EXPECT_EQ(access::setting_value::convert(Setting::Value(std::int8_t{-1})), std::byte{0xFF});
    EXPECT_EQ(access::setting_value::convert(std::byte{0xFF}, 0), Setting::Value(true));
    EXPECT_EQ(access::setting_value::convert(std::byte{0xFF}, 1), Setting::Value(std::int8_t{-1}));
    EXPECT_EQ(access::setting_value::convert(Setting::Value(std::int8_t{5}), 1), std::byte{5});
    EXPECT_THROW(access::setting_value::convert(Setting::Value(true), 1), std::bad_variant_access);
}

TEST(AccessSettingValueTest, StaticSettingsLiveInTheBuffer) {
    SmallScene s;
    EXPECT_EQ(access::setting_value::get(s.level, s.topology, s.settingsBuffer), Setting::Value(std::int8_t{-3}));
    EXPECT_EQ(access::setting_value::getRaw(s.locked, s.topology, s.settingsBuffer), std::byte{1});
    EXPECT_EQ(access::setting_value::set(s.locked, s.topology, s.settingsBuffer, false), 0u);
    EXPECT_FALSE(access::setting_value_typed::get<bool>(s.locked, s.topology, s.settingsBuffer));
    EXPECT_TRUE(access::setting_value_typed::get<bool>(1, s.settingsBuffer));
    SettingsBuffer shortBuffer;
    EXPECT_THROW(access::setting_value::set(s.locked, s.topology, shortBuffer, true), std::out_of_range);
}

TEST(AccessSettingValueTest, KeyFramesReadTheKeyOtherFramesTheInterval) {
    SmallScene s;
    EXPECT_EQ(access::setting_value::get(s.on, 10, s.topology, s.layers), Setting::Value(true));
    EXPECT_EQ(access::setting_value::get(s.on, 5, s.topology, s.layers), Setting::Value(false));
    EXPECT_EQ(access::setting_value::get(s.mode, 10, s.topology, s.layers), Setting::Value(std::int8_t{7}));
    EXPECT_EQ(access::setting_value::get(s.mode, 5, s.topology, s.layers), Setting::Value(std::int8_t{4}));
    EXPECT_EQ(access::setting_value::get(s.mode, 0, s.topology, s.layers), Setting::Value(std::int8_t{0}));
    EXPECT_EQ(access::setting_value::get(s.mode, 12, s.topology, s.layers), Setting::Value(std::int8_t{0}));

    access::setting_value::set(s.mode, 5, s.topology, s.layers, Setting::Value(std::int8_t{-2}));
    access::setting_value::set(s.on, 10, s.topology, s.layers, false);
    EXPECT_EQ(std::to_integer<int>(s.layer().sections.at(0).interval.settingsValues.at(0)[1]), 0xFE);
    EXPECT_EQ(s.layer().sections.at(10).key.settingsValues.at(0)[0], std::byte{0});
    EXPECT_EQ(s.layer().sections.at(0).key.settingsValues.at(0)[1], std::byte{0});
}

TEST(AccessSettingValueTest, FirstWriteCreatesAndGrowsTheObjectEntry) {
    domain::scene::layers::Layer layer;
    layer.sections[0];
    layer.sections[10];
    access::setting_value::set(2, 5, 3, layer, std::byte{9});
    EXPECT_EQ(layer.sections.at(0).interval.settingsValues.at(5),
              (std::vector<std::byte>{std::byte{0}, std::byte{0}, std::byte{9}}));
    EXPECT_TRUE(layer.sections.at(0).key.settingsValues.empty());
    EXPECT_THROW(access::setting_value::get(0, 0, 6, 3, layer), std::out_of_range);
    layer.sections.erase(10);
    access::setting_value::set(0, 5, 10, layer, std::byte{1});
    EXPECT_EQ(layer.sections.at(0).interval.settingsValues.at(5)[0], std::byte{1});
}

TEST(AccessTypedTest, NullTypedIdsReadTheirDefaultWithoutTheTopology) {
    const Topology empty;
    const Data::id_to_with_def<float, DefaultData::FloatOne> none;
    EXPECT_EQ(access::data_value_typed::get(none, empty, {}, {}), 1.0f);
    const Data::id_to_with_def<Eigen::Vector3f, DefaultData::Up3> up;
    EXPECT_EQ(access::data_value_typed::get(up, empty, {}, {}), Eigen::Vector3f(0, 1, 0));
}

TEST(AccessTypedTest, TypedIdsReferIntoTheStorageOfTheirMode) {
    SmallScene s;
    const Data::id_to_with_def<float, DefaultData::FloatZero> weight(s.weight);
    const float& value =
        access::data_value_typed::get(weight, s.topology, Data_value_view(s.statics), Data_value_view(s.frames[1]));
    EXPECT_EQ(&value, &values<float>(s.frames[1])[0]);
    const Data::id_to_with_def<float, DefaultData::FloatZero> speed(s.speed);
    EXPECT_EQ(access::data_value_typed::get(speed, s.topology, {}, {}, s.temporary.at(3)), 6.0f);
    EXPECT_THROW(access::data_value_typed::get(speed, s.topology, {}, {}), std::runtime_error);
}

// A rank counts within one value type: read as another type it names an unrelated data
// (the Vector3f "position" read as a float would give "weight").
TEST(AccessTypedTest, ATypedIdOfAnotherValueTypeIsRefused) {
    SmallScene s;
    const Data_value_view statics(s.statics);
    const Data_value_view frame(s.frames[1]);
    const auto message = [](const DataId& id, const char* stored, const char* requested) {
        return fmt::format("access::data_value_typed::get; id: {}; the data holds {} values, not {}", id, stored,
                           requested);
    };
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] {
             access::data_value_typed::get(Data::id_to_with_def<float, DefaultData::FloatZero>(s.position), s.topology,
                                           statics, frame);
         },
         message(s.position, "Vector3f", "float")},
        {[&] {
             access::data_value_typed::get(Data::id_to_with_def<Eigen::Vector3f, DefaultData::Up3>(s.weight),
                                           s.topology, statics, frame);
         },
         message(s.weight, "float", "Vector3f")},
        {[&] {
             access::data_value_typed::get(Data::id_to_with_def<Eigen::Vector3f, DefaultData::Up3>(s.tilt), s.topology,
                                           statics, frame);
         },
         message(s.tilt, "Quaternionf", "Vector3f")},
    };
    for (const auto& [read, expected] : cases) {
        try {
            read();
            ADD_FAILURE() << "no refusal: " << expected;
        } catch (const common::ZvkException& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
    }
}

TEST(AccessTypedTest, BehavioursOfAClass) {
    SmallScene s;
    EXPECT_EQ(access::behaviour::get<behaviour::Basic>(s.hand, s.topology).parent, s.arm);
    EXPECT_EQ(access::behaviour::get<behaviour::Basic>(Behaviour::id_to<behaviour::Basic>(s.handBasic), s.topology).id,
              s.handBasic);
    EXPECT_THROW(
        access::behaviour::get<behaviour::RigidBody>(Behaviour::id_to<behaviour::RigidBody>(s.handBasic), s.topology),
        std::bad_cast);
}

}  // namespace
