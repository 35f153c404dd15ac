#include "dto/variant.h"

#include <locale>
#include <sstream>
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
    if (const auto* text = boost::get<std::string>(static_cast<const Base*>(this))) {
        return *text;
    }
    std::ostringstream out;
    // Stored and printed numbers must not depend on the user's global locale.
    out.imbue(std::locale::classic());
    boost::apply_visitor([&out](const auto& value) { out << value; }, static_cast<const Base&>(*this));
    return out.str();
}

} // namespace dto
