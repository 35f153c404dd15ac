#include "domain/scene/model/data_value_views.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/model/temporary.h"

namespace domain::scene::model {

namespace {
// Modes outside the enumeration are written as their number.
std::string modeText(Data::Mode mode) {
    const auto number = static_cast<int>(mode);
    return number <= 2 ? to_string(mode) : std::to_string(number);
}
}  // namespace

const Data_value_storage& Data_value_view::getOther() const {
    if (const auto* frame = std::get_if<std::pair<const Temporary*, std::uint64_t>>(&target_)) {
        return frame->first->eval(frame->second);
    }
    throw std::runtime_error("Data storage not available");
}

namespace detail {

void throwSourceNotAvailable(Data::Mode mode) {
    throw std::runtime_error(fmt::format("Data source for mode '{}' not available", modeText(mode)));
}

void throwSinkNotAvailable(Data::Mode mode) {
    throw std::runtime_error(fmt::format("Data sink for mode '{}' not available", modeText(mode)));
}

void throwSourceNotDefined(Data::Mode mode) {
    throw std::runtime_error(fmt::format("Data source for mode '{}' not defined", modeText(mode)));
}

void throwSinkNotDefined(Data::Mode mode) {
    throw std::runtime_error(fmt::format("Data sink for mode '{}' not defined", modeText(mode)));
}

}  // namespace detail

}  // namespace domain::scene::model
