#include <stdexcept>
#include <string>
#include <vector>

#include <boost/variant/get.hpp>
#include <gtest/gtest.h>

#include "common/dto/id_type_to_dto.h"
#include "common/dto/math_type_to_dto.h"
#include "dto/dto.h"
#include "dto/object.h"

namespace {

using dto::Dto;
using dto::TypeToDto;

std::vector<std::string> keysOf(const Dto& d) {
    const auto* object = dynamic_cast<const dto::Object*>(d.dto());
    if (object == nullptr) return {};
    return object->keys();
}

template <typename T>
T roundTrip(const T& value) {
    return TypeToDto<T>::fromDto(TypeToDto<T>::toDto(value));
}

Dto numberRow(std::vector<double> values) {
    return Dto::makeArray(std::move(values));
}

void expectRuntimeError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(MathDtoTest, ObjectShapesAndKeyOrder) {
    const Dto v2 = TypeToDto<Eigen::Vector2f>::toDto({1, 2});
    EXPECT_EQ(keysOf(v2), (std::vector<std::string>{"x", "y"}));
    const Dto v3 = TypeToDto<Eigen::Vector3f>::toDto({1, 2, 3});
    EXPECT_EQ(keysOf(v3), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(v3.value("z").value(), dto::Variant(3.0));

    const Dto q = TypeToDto<Eigen::Quaternionf>::toDto(Eigen::Quaternionf::Identity());
    EXPECT_EQ(keysOf(q), (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(q.value("w").value(), dto::Variant(1.0));
    EXPECT_EQ(q.value("x").value(), dto::Variant(0.0));

    const Dto r = TypeToDto<math::Rotation>::toDto(math::Rotation(Eigen::Vector3f(0.1f, -2, 7)));
    EXPECT_EQ(keysOf(r), (std::vector<std::string>{"x", "y", "z"}));
    const Dto b = TypeToDto<common::Vector3b>::toDto(common::Vector3b(true, false, true));
    EXPECT_EQ(keysOf(b), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(b.value("x").value(), dto::Variant(true));
}

TEST(MathDtoTest, RoundTripsAreExact) {
    EXPECT_EQ(roundTrip(Eigen::Vector2f(0.1f, -3e-20f)), Eigen::Vector2f(0.1f, -3e-20f));
    EXPECT_EQ(roundTrip(Eigen::Vector3f(0.1f, 1e30f, -0.0f)), Eigen::Vector3f(0.1f, 1e30f, -0.0f));
    EXPECT_EQ(roundTrip(Eigen::Vector4f(0.1f, 0.2f, 0.3f, 0.4f)), Eigen::Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    const Eigen::Quaternionf q(0.5f, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(roundTrip(q).coeffs(), q.coeffs());
    const Eigen::Matrix3f m3 = Eigen::Matrix3f::Random();
    EXPECT_EQ(roundTrip(m3), m3);
    const Eigen::Matrix4f m4 = Eigen::Matrix4f::Random();
    EXPECT_EQ(roundTrip(m4), m4);
    EXPECT_EQ(roundTrip(math::Rotation(Eigen::Vector3f(0.1f, -2, 7))).angles(), Eigen::Vector3f(0.1f, -2, 7));
    const Eigen::Matrix<bool, 3, 1, 0, 3, 1> flags(true, false, true);
    EXPECT_EQ(roundTrip(flags), flags);
    EXPECT_EQ(roundTrip(common::Vector3b(false, true, true)), common::Vector3b(false, true, true));
}

TEST(MathDtoTest, ReadersIgnoreKeyOrder) {
    Dto q = Dto::makeObject();
    q.setValue("w", 1.0);
    q.setValue("z", 0.0);
    q.setValue("y", 0.0);
    q.setValue("x", 0.0);
    EXPECT_TRUE(TypeToDto<Eigen::Quaternionf>::fromDto(q).coeffs().isApprox(Eigen::Quaternionf::Identity().coeffs()));
}

TEST(MathDtoTest, MatricesAreWrittenRowByRow) {
    Eigen::Matrix3f m = Eigen::Matrix3f::Zero();
    m(0, 1) = 5;
    const Dto d = TypeToDto<Eigen::Matrix3f>::toDto(m);
    ASSERT_EQ(d.values().size(), 3u);
    EXPECT_EQ(d.values()[0].values<std::vector<double>>(), (std::vector<double>{0, 5, 0}));
    const Dto v4 = TypeToDto<Eigen::Vector4f>::toDto({1, 2, 3, 4});
    EXPECT_EQ(v4.values<std::vector<double>>(), (std::vector<double>{1, 2, 3, 4}));
}

TEST(MathDtoTest, WrongScalarKindsAndMissingKeys) {
    Dto v = Dto::makeObject();
    v.setValue("x", 1);  // an int, not a double
    v.setValue("y", 2.0);
    v.setValue("z", 3.0);
    EXPECT_THROW(TypeToDto<Eigen::Vector3f>::fromDto(v), boost::bad_get);
    Dto missing = Dto::makeObject();
    missing.setValue("x", 1.0);
    missing.setValue("y", 1.0);
    missing.setValue("z", 1.0);
    expectRuntimeError([&] { TypeToDto<Eigen::Quaternionf>::fromDto(missing); }, "Object does not have key w");
    Dto flags = Dto::makeObject();
    flags.setValue("x", 1.0);
    flags.setValue("y", true);
    flags.setValue("z", true);
    EXPECT_THROW(TypeToDto<common::Vector3b>::fromDto(flags), boost::bad_get);
    EXPECT_THROW(TypeToDto<Eigen::Vector3f>::fromDto(Dto(dto::Variant(1.0))), std::runtime_error);
}

TEST(MathDtoTest, ArrayShapesAreChecked) {
    expectRuntimeError(
        [] {
            TypeToDto<Eigen::Vector4f>::fromDto(numberRow({1, 2, 3}));
        },
        "size of vector4f dto array != 4");
    const Dto row3 = numberRow({1, 2, 3});
    expectRuntimeError(
        [&] {
            TypeToDto<Eigen::Matrix3f>::fromDto(Dto::makeArray({row3, row3}));
        },
        "size of matrix3f dto array != 3");
    expectRuntimeError(
        [&] {
            TypeToDto<Eigen::Matrix3f>::fromDto(Dto::makeArray({row3, numberRow({1, 2}), row3}));
        },
        "size of matrix3f dto row != 3");
    expectRuntimeError(
        [&] {
            TypeToDto<Eigen::Matrix3f>::fromDto(Dto::makeArray({row3, row3, numberRow({1, 2, 3, 4})}));
        },
        "size of matrix3f dto row != 3");
    const Dto row4 = numberRow({1, 2, 3, 4});
    expectRuntimeError(
        [&] {
            TypeToDto<Eigen::Matrix4f>::fromDto(Dto::makeArray({row4, row4, row4, row4, row4}));
        },
        "size of matrix4f dto array != 4");
    expectRuntimeError(
        [&] {
            TypeToDto<Eigen::Matrix4f>::fromDto(Dto::makeArray({row4, row4, row3, row4}));
        },
        "size of matrix4f dto row != 4");
    // A row that is not an array, or numbers stored as ints, are the record tree's errors.
    EXPECT_THROW(TypeToDto<Eigen::Matrix3f>::fromDto(Dto::makeArray({row3, row3, Dto(dto::Variant(1.0))})),
                 std::runtime_error);
    EXPECT_THROW(
        TypeToDto<Eigen::Matrix3f>::fromDto(Dto::makeArray({row3, row3, Dto::makeArray(std::vector<int>{1, 2, 3})})),
        boost::bad_get);
}

TEST(IdDtoTest, GuidsAreStrings) {
    const Dto null = TypeToDto<Guid>::toDto(Guid());
    EXPECT_EQ(null.value(), dto::Variant(std::string("00000000-0000-0000-0000-000000000000")));
    EXPECT_TRUE(TypeToDto<Guid>::fromDto(null).isNull());
    const Guid id = Guid::generateGuid();
    EXPECT_EQ(roundTrip(id), id);
    struct Kind {};
    const common::GenericId<Kind> typed(id);
    EXPECT_EQ(roundTrip(typed), typed);
    EXPECT_THROW(TypeToDto<Guid>::fromDto(Dto(dto::Variant("not an id"))), boost::uuids::invalid_uuid);
    EXPECT_THROW(TypeToDto<Guid>::fromDto(Dto(dto::Variant(1.0))), boost::bad_get);
}

}  // namespace
