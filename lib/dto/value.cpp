#include "dto/value.h"

#include <stdexcept>

#include "dto/i_printer.h"

namespace dto {

Variant Value::value() const {
    return value_;
}

const std::vector<Dto>& Value::values() const {
    throw std::runtime_error("Value::values() is invalid operation for Value dto");
}

const Dto& Value::value(const std::string&) const {
    throw std::runtime_error("Value::value(key) is invalid operation for Value dto");
}

void Value::setValue(const std::string&, Dto) {
    throw std::runtime_error("Value::setValue(key, value) is invalid operation for Value dto");
}

std::unique_ptr<IDto> Value::copy() const {
    return std::make_unique<Value>(*this);
}

void Value::print(IPrinter* printer) const {
    printer->printValue(value_);
}

}  // namespace dto
