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

const Data_value_storage& Data_value_view::get() const {
    if (const auto* storage = std::get_if<const Data_value_storage*>(&target_)) {
        return **storage;
    }
    if (const auto* frame = std::get_if<std::pair<const Temporary*, std::uint64_t>>(&target_)) {
        return frame->first->eval(frame->second);
    }
    throw std::runtime_error("Data storage not available");
}

namespace {
// The storage of mode among the three of a source or sink, in the order Static,
// Animation, Temporary; what names the mode's failure is the caller's.
template <class Owner>
auto& storageOf(const Owner& owner, Data::Mode mode, const char* notDefined) {
    switch (mode) {
        case Data::Mode::Static:
            return detail::require(mode, owner.statics);
        case Data::Mode::Animation:
            return detail::require(mode, owner.animation);
        case Data::Mode::Temporary:
            return detail::require(mode, owner.temporary);
    }
    throw std::runtime_error(fmt::format(fmt::runtime(notDefined), modeText(mode)));
}
}  // namespace

const Data_value_storage& Data_value_source::at(Data::Mode mode) const {
    return storageOf(*this, mode, "Data source for mode '{}' not defined");
}

Data_value_storage& Data_value_sink::at(Data::Mode mode) const {
    return storageOf(*this, mode, "Data sink for mode '{}' not defined");
}

namespace detail {

const Data_value_storage& require(Data::Mode mode, const Data_value_view& view) {
    if (view.empty()) {
        throw std::runtime_error(fmt::format("Data source for mode '{}' not available", modeText(mode)));
    }
    return view.get();
}

Data_value_storage& require(Data::Mode mode, Data_value_storage* storage) {
    if (storage == nullptr) {
        throw std::runtime_error(fmt::format("Data sink for mode '{}' not available", modeText(mode)));
    }
    return *storage;
}

}  // namespace detail

}  // namespace domain::scene::model
