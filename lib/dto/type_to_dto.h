#pragma once

#include "dto/dto_fwd.h"

namespace dto {

// Customisation point converting T to and from a record: a specialisation gives
// `static Dto toDto(const T&)` and `static T fromDto(const Dto&)`. There is no generic conversion, so
// a type without a specialisation cannot be converted.
template <class T>
struct TypeToDto;

}  // namespace dto
