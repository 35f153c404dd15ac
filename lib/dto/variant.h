#pragma once

#include <concepts>
#include <string>

#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>

namespace dto {

// The four scalar kinds a record can hold, in alternative order.
template <class T>
concept VariantAlternative =
    std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, double> || std::same_as<T, std::string>;

// Scalar of the record tree: bool (0), int (1), double (2) or string (3); a default one holds false.
// Boost's visitation, `which()` and `boost::get` work on it directly.
class Variant : public boost::variant<bool, int, double, std::string> {
public:
    // The underlying Boost tagged union.
    using Base = boost::variant<bool, int, double, std::string>;

    // Holds bool false.
    Variant() = default;
    // Holds the bool alternative.
    Variant(bool value) : Base(value) {}
    // Holds the int alternative.
    Variant(int value) : Base(value) {}
    // Holds the double alternative.
    Variant(double value) : Base(value) {}
    // Holds the string alternative.
    Variant(std::string value) : Base(std::move(value)) {}
    // Holds the string alternative (without this a literal would convert to bool); null throws
    // std::invalid_argument.
    Variant(const char* text);

    // The held value when the alternative is exactly T; otherwise throws boost::bad_get (no conversion
    // between alternatives).
    template <VariantAlternative T>
    T toType() const;

    // The value as a default-formatted stream writes it: bools as "1"/"0", doubles with six significant
    // digits, strings unchanged.
    std::string toString() const;

    // Same alternative and equal value. Declared here because Boost's templated comparison operators
    // would otherwise win over the base ones and refuse to compile.
    bool operator==(const Variant& other) const { return Base::operator==(static_cast<const Base&>(other)); }
    bool operator!=(const Variant& other) const { return !(*this == other); }
};

}  // namespace dto
