#pragma once

#include "domain/scene/model/data.h"

namespace domain::scene::model {

// The value at fraction t from valueA (a value of dataA) to valueB (of dataB), by the data's
// lerp modes. The two data must have the same type (a broken invariant otherwise).
Data::Value lerp(const Data& dataA, const Data::Value& valueA, const Data& dataB, const Data::Value& valueB, float t);

// The value at fraction t from valueA to valueB with an explicit lerp mode; the values must
// hold the same type. Floats, vectors, rotations and quaternions interpolate whatever the
// mode (the mode only chooses spherical interpolation of vectors); other types give valueB.
Data::Value lerp(const Data::Value& valueA, const Data::Value& valueB, float t, Data::Lerp_mode lerpMode);

// The interpolation rule of scalars: never passes b for t in [0, 1], exactly b at t = 1.
float lerpScalar(float a, float b, float t);

// Spherical interpolation of two rotations along the shorter arc.
math::Rotation lerpRotation(const math::Rotation& a, const math::Rotation& b, float t);

}  // namespace domain::scene::model
