#pragma once

#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {

// Equality of two data values of the same type with the per-type tolerances (0.001 for
// floats, vector lengths and rotation angles in radians; relative for matrices). Values of
// different types are never equal.
bool dataEqual(const Data::Value& a, const Data::Value& b);
// Exact equality of two setting values; values of different types are never equal.
bool settingEqual(const Setting::Value& a, const Setting::Value& b);

}  // namespace domain::scene::model
