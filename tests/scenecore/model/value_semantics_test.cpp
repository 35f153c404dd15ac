#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/value_lerp.h"
#include "domain/scene/model/default_values.h"
#include "domain/scene/model/find_index.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/value_equality.h"

namespace {

using namespace domain::scene::model;

struct EqualCase {
    const char* name;
    Data::Value a;
    Data::Value b;
    bool equal;
};

Eigen::Matrix3f tinyEntry() {
    Eigen::Matrix3f m = Eigen::Matrix3f::Zero();
    m(1, 2) = 1e-9f;
    return m;
}

TEST(DataEqualTest, UsesPerTypeTolerances) {
    const Eigen::Quaternionf q(Eigen::AngleAxisf(0.7f, Eigen::Vector3f(1, 2, 3).normalized()));
    const EqualCase cases[] = {
        {"float within", 1.0f, 1.0009f, true},
        {"float at tolerance", 1.0f, 1.001f, false},
        {"int", 3, 4, false},
        {"vector", Eigen::Vector3f(1, 0, 0), Eigen::Vector3f(1, 0.0009f, 0), true},
        {"vector4", Eigen::Vector4f(1, 0, 0, 0), Eigen::Vector4f(1, 0, 0, 0.002f), false},
        {"negated quaternion", q, Eigen::Quaternionf(-q.coeffs()), true},
        {"rotation by angle", math::Rotation(Eigen::Vector3f(0.1f, 0, 0)),
         math::Rotation(Eigen::Vector3f(0.1005f, 0, 0)), true},
        {"rotation differs", math::Rotation(Eigen::Vector3f(0.1f, 0, 0)), math::Rotation(Eigen::Vector3f(0.102f, 0, 0)),
         false},
        {"scaled identity", Eigen::Matrix3f(Eigen::Matrix3f::Identity()),
         Eigen::Matrix3f(Eigen::Matrix3f::Identity() * 1.0005f), true},
        {"zero and tiny", Eigen::Matrix3f(Eigen::Matrix3f::Zero()), tinyEntry(), false},
        {"zero and zero", Eigen::Matrix4f(Eigen::Matrix4f::Zero()), Eigen::Matrix4f(Eigen::Matrix4f::Zero()), true},
        {"text", std::string("ab"), std::string("ab"), true},
        {"flags", common::Vector3b(true, false, true), common::Vector3b(true, false, false), false},
        {"different types", 1.0f, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataEqual(c.a, c.b), c.equal) << c.name;
    }
}

TEST(SettingValueTest, ByteEncodingRoundTripsAndDecodesByType) {
    EXPECT_EQ(decodeSettingValue(0, std::byte{0xFF}), Setting::Value(true));
    EXPECT_EQ(decodeSettingValue(1, std::byte{0xFF}), Setting::Value(std::int8_t{-1}));
    EXPECT_EQ(encodeSettingValue(Setting::Value(std::int8_t{-2})), std::byte{0xFE});
    EXPECT_EQ(encodeSettingValue(Setting::Value(true)), std::byte{1});
    EXPECT_TRUE(settingEqual(Setting::Value(std::int8_t{3}), Setting::Value(std::int8_t{3})));
    EXPECT_FALSE(settingEqual(Setting::Value(false), Setting::Value(std::int8_t{0})));
}

TEST(LerpTest, ScalarRule) {
    EXPECT_FLOAT_EQ(lerpScalar(1, 3, 0.5f), 2);
    EXPECT_FLOAT_EQ(lerpScalar(-1, 1, 0.25f), -0.5f);
    EXPECT_EQ(lerpScalar(2, 4, 1), 4);
    EXPECT_FLOAT_EQ(lerpScalar(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(lerpScalar(4, 2, 1.5f), 1);
    // Never passes b inside [0, 1] even where rounding would.
    EXPECT_LE(lerpScalar(0.1f, 0.7f, 0.99999994f), 0.7f);
}

Data dataOf(std::size_t type, Data::Lerp_mode mode = Data::Lerp_mode::Linear) {
    Data data;
    data.type = type;
    data.lerpMode = mode;
    return data;
}

TEST(LerpTest, ByDataTypeAndMode) {
    const auto rotation = dataOf(data_value_index<math::Rotation>());
    const math::Rotation ra(Eigen::Vector3f(0.2f, -0.1f, 0.3f));
    const math::Rotation rb(Eigen::Vector3f(1.0f, 0.4f, -0.6f));
    EXPECT_EQ(std::get<math::Rotation>(lerp(rotation, ra, rotation, rb, 0)).angles(), ra.angles());
    EXPECT_EQ(std::get<math::Rotation>(lerp(rotation, ra, rotation, rb, 1)).angles(), rb.angles());
    const auto half = std::get<math::Rotation>(lerp(rotation, ra, rotation, rb, 0.5f));
    EXPECT_TRUE(dataEqual(half, math::Rotation(ra.toQuaternion().slerp(0.5f, rb.toQuaternion()))));

    const auto boolean = dataOf(0);
    EXPECT_EQ(std::get<bool>(lerp(boolean, true, boolean, false, 0)), false);

    // An Empty lerp mode on either side gives valueB for every type.
    const auto linear = dataOf(2);
    const auto empty = dataOf(2, Data::Lerp_mode::Empty);
    EXPECT_EQ(std::get<float>(lerp(linear, 1.f, empty, 3.f, 0.5f)), 3.f);
    EXPECT_EQ(std::get<float>(lerp(empty, 1.f, linear, 3.f, 0.5f)), 3.f);
    // Without records the mode does not stop interpolation.
    EXPECT_EQ(std::get<float>(lerp(Data::Value(1.f), Data::Value(3.f), 0.5f, Data::Lerp_mode::Empty)), 2.f);
    // Types without interpolation give valueB.
    EXPECT_EQ(std::get<std::string>(
                  lerp(Data::Value(std::string("a")), Data::Value(std::string("b")), 0.1f, Data::Lerp_mode::Linear)),
              "b");

    const auto vector = dataOf(3, Data::Lerp_mode::Spherical);
    const auto turned =
        std::get<Eigen::Vector3f>(lerp(vector, Eigen::Vector3f(2, 0, 0), vector, Eigen::Vector3f(0, 4, 0), 0.5f));
    EXPECT_TRUE(turned.isApprox(Eigen::Vector3f(3, 3, 0).normalized() * 3.f, 1e-5f));
    EXPECT_THROW(lerp(linear, 1, linear, 2.f, 0.5f), std::bad_variant_access);
}

TEST(LerpDeathTest, DifferentDataTypesAreABrokenInvariant) {
    // The check-failure record goes to the log, not to stderr.
    EXPECT_DEATH(lerp(dataOf(1), 1, dataOf(2), 2.f, 0.5f), "");
}

TEST(DefaultValueTest, TablesByKind) {
    EXPECT_EQ(std::get<Eigen::Vector3f>(defaultValue(DefaultData::Up3)), Eigen::Vector3f(0, 1, 0));
    EXPECT_EQ(defaultValue(DefaultSetting::IntZero), Setting::Value(std::int8_t{0}));
    EXPECT_EQ(defaultValue(DefaultSetting::IntZero).index(), 1u);
    EXPECT_EQ(std::get<Eigen::Matrix4f>(defaultValue(static_cast<DefaultData>(11))), Eigen::Matrix4f::Identity());
    try {
        defaultValue(static_cast<DefaultData>(13));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "map::at:  key not found");
    }
}

TEST(FindIndexTest, FirstFreeNumber) {
    EXPECT_EQ(findIndex({}), 0);
    EXPECT_EQ(findIndex({1, 2}), 0);
    EXPECT_EQ(findIndex({0, 1, 2}), 3);
    EXPECT_EQ(findIndex({0, 2, 3}), 1);
}

}  // namespace
