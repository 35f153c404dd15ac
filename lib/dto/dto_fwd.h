#pragma once

// Names of the record tree for headers that only mention records in declarations. dto/dto.h brings in
// Boost.Variant, which is heavy for a header included across the program; include it where records are
// built or read (usually the .cpp).
namespace dto {

class Variant;
class Dto;
class IDto;
class IPrinter;

// Converts T to and from a record (see dto/type_to_dto.h).
template <class T>
struct TypeToDto;

}  // namespace dto
