#pragma once

#include <type_traits>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "common/vector3b.h"
#include "dto/type_to_dto.h"

// Record shapes of the math types, part of the stored file format: 2- and 3-vectors, quaternions,
// rotations and bool triples are objects with single-letter keys; 4-vectors and matrices are arrays
// of numbers (matrices row by row). Numbers are doubles; bools are bools. Include dto/dto.h to use them.
namespace dto {

template <>
struct TypeToDto<Eigen::Vector2f> {
    static Dto toDto(const Eigen::Vector2f& v);
    static Eigen::Vector2f fromDto(const Dto& d);
};

template <>
struct TypeToDto<Eigen::Vector3f> {
    static Dto toDto(const Eigen::Vector3f& v);
    static Eigen::Vector3f fromDto(const Dto& d);
};

// An array of exactly 4 numbers; another length throws std::runtime_error.
template <>
struct TypeToDto<Eigen::Vector4f> {
    static Dto toDto(const Eigen::Vector4f& v);
    static Eigen::Vector4f fromDto(const Dto& d);
};

// Keys x, y, z (vector part) and w (scalar part).
template <>
struct TypeToDto<Eigen::Quaternionf> {
    static Dto toDto(const Eigen::Quaternionf& q);
    static Eigen::Quaternionf fromDto(const Dto& d);
};

// 3 rows of 3 numbers; another shape throws std::runtime_error.
template <>
struct TypeToDto<Eigen::Matrix3f> {
    static Dto toDto(const Eigen::Matrix3f& m);
    static Eigen::Matrix3f fromDto(const Dto& d);
};

// 4 rows of 4 numbers; another shape throws std::runtime_error.
template <>
struct TypeToDto<Eigen::Matrix4f> {
    static Dto toDto(const Eigen::Matrix4f& m);
    static Eigen::Matrix4f fromDto(const Dto& d);
};

// The 3-vector form of the Euler angles in radians.
template <>
struct TypeToDto<math::Rotation> {
    static Dto toDto(const math::Rotation& r);
    static math::Rotation fromDto(const Dto& d);
};

// Keys x, y, z as bools; common::Vector3b is this type.
template <>
struct TypeToDto<Eigen::Matrix<bool, 3, 1, 0, 3, 1>> {
    static Dto toDto(const Eigen::Matrix<bool, 3, 1, 0, 3, 1>& v);
    static Eigen::Matrix<bool, 3, 1, 0, 3, 1> fromDto(const Dto& d);
};
static_assert(std::is_same_v<common::Vector3b, Eigen::Matrix<bool, 3, 1, 0, 3, 1>>);

}  // namespace dto
