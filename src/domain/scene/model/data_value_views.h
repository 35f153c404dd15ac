#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {

class Temporary;
struct Data_value_source;

// Read access to the storage of one mode: nothing, a storage owned elsewhere, or one frame
// of the Temporary values.
class Data_value_view {
public:
    // The empty view.
    Data_value_view() = default;
    // A view of storage, which must outlive the view.
    explicit Data_value_view(const Data_value_storage& storage) : target_(&storage) {}
    // A view of frame of temporary, which must outlive the view.
    Data_value_view(const Temporary& temporary, std::uint64_t frame) : target_(std::pair(&temporary, frame)) {}

    // Whether the view refers to nothing.
    bool empty() const { return target_.index() == 0; }
    // The storage. For the temporary form it is the frame computed or found by
    // Temporary::eval, valid until the calling thread's cache evicts that frame. Throws
    // std::runtime_error "Data storage not available" for the empty view.
    const Data_value_storage& get() const {
        // The pointer form is what frame evaluation reads per port: keep it inline.
        if (const auto* storage = std::get_if<1>(&target_)) return **storage;
        return getOther();
    }

private:
    friend struct Data_value_source;

    // get() for the temporary and empty forms; cold, so that the pointer form keeps the
    // registers of a rig node's loop over its ports.
    [[gnu::cold]] const Data_value_storage& getOther() const;

    std::variant<std::monostate, const Data_value_storage*, std::pair<const Temporary*, std::uint64_t>> target_;
};

// Storages of the three modes for reading: Static, Animation, Temporary.
struct Data_value_source {
    Data_value_view statics;
    Data_value_view animation;
    Data_value_view temporary;

    // The storage of mode; throws when that view is empty or mode is outside the enumeration.
    const Data_value_storage& at(Data::Mode mode) const;
};

// Storages of the three modes for writing: Static, Animation, Temporary.
struct Data_value_sink {
    Data_value_storage* statics = nullptr;
    Data_value_storage* animation = nullptr;
    Data_value_storage* temporary = nullptr;

    // The storage of mode; throws when that pointer is null or mode is outside the enumeration.
    Data_value_storage& at(Data::Mode mode) const;
};

namespace detail {
// The failures of the accessors, kept out of line so that the accessors stay small enough
// to inline into every port access of a rig node.
[[noreturn, gnu::cold]] void throwSourceNotAvailable(Data::Mode mode);
[[noreturn, gnu::cold]] void throwSinkNotAvailable(Data::Mode mode);
[[noreturn, gnu::cold]] void throwSourceNotDefined(Data::Mode mode);
[[noreturn, gnu::cold]] void throwSinkNotDefined(Data::Mode mode);

// The view's storage; throws "Data source for mode '{}' not available" when it is empty.
inline const Data_value_storage& require(Data::Mode mode, const Data_value_view& view) {
    if (view.empty()) throwSourceNotAvailable(mode);
    return view.get();
}
// The storage; throws "Data sink for mode '{}' not available" for null.
inline Data_value_storage& require(Data::Mode mode, Data_value_storage* storage) {
    if (storage == nullptr) throwSinkNotAvailable(mode);
    return *storage;
}
}  // namespace detail

inline const Data_value_storage& Data_value_source::at(Data::Mode mode) const {
    // One test for the pointer form, the one frame evaluation reads through; require()
    // sorts out the others and their failures.
    const auto storageOf = [mode](const Data_value_view& view) -> const Data_value_storage& {
        if (const auto* storage = std::get_if<1>(&view.target_)) [[likely]] {
            return **storage;
        }
        return detail::require(mode, view);
    };
    // Animation, the mode of the per-frame values, falls through; the others take one
    // predicted branch more.
    if (mode == Data::Mode::Animation) [[likely]] {
        return storageOf(animation);
    }
    switch (mode) {
        case Data::Mode::Static:
            return storageOf(statics);
        case Data::Mode::Animation:
            return storageOf(animation);
        case Data::Mode::Temporary:
            return storageOf(temporary);
    }
    detail::throwSourceNotDefined(mode);
}

inline Data_value_storage& Data_value_sink::at(Data::Mode mode) const {
    if (mode == Data::Mode::Animation) [[likely]] {
        return detail::require(mode, animation);
    }
    switch (mode) {
        case Data::Mode::Static:
            return detail::require(mode, statics);
        case Data::Mode::Animation:
            return detail::require(mode, animation);
        case Data::Mode::Temporary:
            return detail::require(mode, temporary);
    }
    detail::throwSinkNotDefined(mode);
}

}  // namespace domain::scene::model
