#pragma once

#include <array>
#include <string_view>

#include <rttr/type.h>

namespace domain::scene::model::behaviour {

// The reflected types of the eleven data value types, in value type order: bool, int,
// float, Vector3f, Vector4f, Rotation, Matrix3f, Matrix4f, Quaternionf, string, Vector3b.
// Readers compare a data reference's "dest" with these instead of naming the Eigen
// types themselves (RTTR 0.9.6 needs -fno-new-ttp-matching to reflect those).
const std::array<rttr::type, 11>& dataValueTypes();

// The value type name of a data reference's "dest" ("bool" ... "Vector3b"); empty when
// the type is none of the eleven.
std::string_view dataValueTypeName(const rttr::type& dest);

// "bool" or "int" (a signed 8-bit integer) for a setting reference's "dest"; empty otherwise.
std::string_view settingValueTypeName(const rttr::type& dest);

}  // namespace domain::scene::model::behaviour
