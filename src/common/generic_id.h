#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include <fmt/core.h>

#include "common/guid.h"

namespace common {

// An id of one kind of entity. Kind is a tag only: ids of different kinds are
// distinct types that neither convert nor compare to each other.
template <typename Kind>
class GenericId {
public:
    // The null id.
    constexpr GenericId() noexcept = default;
    // The null id.
    constexpr GenericId(nullid_t) noexcept {}
    // The id of this kind held in guid.
    constexpr explicit GenericId(const Guid& guid) noexcept : guid_(guid) {}

    // The held Guid.
    constexpr const Guid& guid() const noexcept { return guid_; }
    // True when the held Guid is null.
    constexpr bool isNull() const noexcept { return guid_.isNull(); }

    // Equality and order are those of the held Guids.
    friend constexpr bool operator==(const GenericId&, const GenericId&) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(const GenericId&, const GenericId&) noexcept = default;

private:
    Guid guid_;
};

// The text of the held Guid.
template <typename Kind>
std::string to_string(const GenericId<Kind>& id) {
    return ::to_string(id.guid());
}

// Writes the text of the held Guid.
template <typename Kind>
std::ostream& operator<<(std::ostream& stream, const GenericId<Kind>& id) {
    return stream << id.guid();
}

// True when the held Guid is null.
template <typename Kind>
bool is_null(const GenericId<Kind>& id) noexcept {
    return id.isNull();
}

}  // namespace common

template <typename Kind>
struct std::hash<common::GenericId<Kind>> {
    std::size_t operator()(const common::GenericId<Kind>& id) const noexcept { return hashGuid(id.guid()); }
};

// Writes the 36-character text of the held Guid.
template <typename Kind>
struct fmt::formatter<common::GenericId<Kind>> : fmt::formatter<Guid> {
    template <typename FormatContext>
    auto format(const common::GenericId<Kind>& id, FormatContext& ctx) const {
        return fmt::formatter<Guid>::format(id.guid(), ctx);
    }
};
