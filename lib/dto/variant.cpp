#include "dto/variant.h"

#include <charconv>
#include <stdexcept>

namespace dto {

Variant::Variant(const char* text) : Base(std::string()) {
    if (text == nullptr) {
        throw std::invalid_argument("dto::Variant cannot be built from a null text");
    }
    boost::get<std::string>(*this) = text;
}

template <VariantAlternative T>
T Variant::toType() const {
    return boost::get<T>(static_cast<const Base&>(*this));
}

template bool Variant::toType<bool>() const;
template int Variant::toType<int>() const;
template double Variant::toType<double>() const;
template std::string Variant::toType<std::string>() const;

std::string Variant::toString() const {
    // to_chars writes what a default-formatted stream in the classic locale writes ("%g" with six
    // significant digits for doubles), without the stream's cost and independent of the global locale.
    char buffer[32];
    std::to_chars_result result{};
    switch (which()) {
        case 0:
            return boost::get<bool>(*this) ? "1" : "0";
        case 1:
            result = std::to_chars(buffer, buffer + sizeof buffer, boost::get<int>(*this));
            break;
        case 2:
            result =
                std::to_chars(buffer, buffer + sizeof buffer, boost::get<double>(*this), std::chars_format::general, 6);
            break;
        default:
            return boost::get<std::string>(*this);
    }
    return std::string(buffer, result.ptr);
}

}  // namespace dto
