#include "dto/i_dto.h"

#include <stdexcept>

namespace dto {

std::vector<Dto>& IDto::values() {
    throw std::runtime_error("IDto::values() is valid only for Array dto");
}

bool IDto::hasKey(const std::string&) const {
    return false;
}

Dto& IDto::value(const std::string&) {
    throw std::runtime_error("IDto::value(key) is valid only for Object dto");
}

Dto IDto::takeValue(const std::string&) {
    throw std::runtime_error("IDto::takeValue() is valid only for Object dto");
}

std::vector<Dto> IDto::takeValues() {
    throw std::runtime_error("IDto::takeValues() is valid only for Array dto");
}

}  // namespace dto
