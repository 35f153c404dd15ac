#pragma once

#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {

// Fixed default data values that behaviour properties refer to by number.
enum class DefaultData {
    Zero3 = 0,             // Vector3f (0, 0, 0)
    One3 = 1,              // Vector3f (1, 1, 1)
    Up3 = 2,               // Vector3f (0, 1, 0)
    IdentityRotation = 3,  // Rotation with all angles 0
    NoAxes = 4,            // Vector3b (false, false, false)
    False = 5,             // bool false
    True = 6,              // bool true
    IntZero = 7,           // int 0
    EmptyText = 8,         // empty string
    FloatZero = 9,         // float 0
    FloatOne = 10,         // float 1
    IdentityMatrix4 = 11,  // Matrix4f identity
    Origin = 12,           // Vector3f (0, 0, 0)
};

// Fixed default setting values that behaviour properties refer to by number.
enum class DefaultSetting {
    False = 0,    // bool false
    True = 1,     // bool true
    IntZero = 2,  // signed 8-bit 0
};

// The value of kind; throws std::out_of_range "map::at:  key not found" for an unknown kind.
const Data::Value& defaultValue(DefaultData kind);
// The value of kind; throws std::out_of_range "map::at:  key not found" for an unknown kind.
const Setting::Value& defaultValue(DefaultSetting kind);

}  // namespace domain::scene::model
