#pragma once

// Tag type of the null id: a Guid built from or assigned nullid is null.
struct nullid_t {
    explicit constexpr nullid_t() = default;
};

// The null id value.
inline constexpr nullid_t nullid{};
