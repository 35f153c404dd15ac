#pragma once

#include <string>
#include <vector>

#include "dto/variant.h"

namespace dto::detail {

// How a plain C++ value is stored in and read from a record scalar.
template <class T>
struct ScalarCodec;

template <VariantAlternative T>
struct ScalarCodec<T> {
    static Variant toVariant(T value) { return Variant(std::move(value)); }
    static T fromVariant(const Variant& value) { return value.toType<T>(); }
};

// Floats are stored as doubles: widening is exact, so a float survives the round trip.
template <>
struct ScalarCodec<float> {
    static Variant toVariant(float value) { return Variant(static_cast<double>(value)); }
    static float fromVariant(const Variant& value) { return static_cast<float>(value.toType<double>()); }
};

// Texts are written only; they read back as std::string.
template <>
struct ScalarCodec<const char*> {
    static Variant toVariant(const char* value) { return Variant(value); }
};

template <class T>
concept Scalar = requires(T value) {
    { ScalarCodec<T>::toVariant(value) } -> std::same_as<Variant>;
};

template <class T>
concept ReadableScalar = Scalar<T> && requires(const Variant& value) {
    { ScalarCodec<T>::fromVariant(value) } -> std::same_as<T>;
};

template <class T>
struct IsListOfScalars : std::false_type {};

template <class T>
struct IsListOfScalars<std::vector<T>> : std::bool_constant<ReadableScalar<T> || IsListOfScalars<T>::value> {};

// std::vector of readable scalars, or of such vectors (any depth).
template <class T>
concept ListOfScalars = IsListOfScalars<T>::value;

}  // namespace dto::detail
