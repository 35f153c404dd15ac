#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/uuid/uuid.hpp>
#include <fmt/core.h>

#include "common/invalid_uuid.h"
#include "common/nullid.h"

// A 128-bit universally unique id in RFC 4122 byte order (byte 0 is the first
// pair of hex digits of the text form). Trivially copyable, no heap storage.
class Guid {
public:
    // The null id (all 16 bytes zero).
    constexpr Guid() noexcept : uuid_{} {}
    // The null id.
    constexpr Guid(nullid_t) noexcept : uuid_{} {}
    // Wraps the 16 bytes of a Boost uuid.
    constexpr Guid(const boost::uuids::uuid& uuid) noexcept : uuid_(uuid) {}
    // Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same without dashes, either
    // optionally in braces, hex digits of either case; throws invalid_uuid otherwise.
    explicit Guid(const std::string& text);

    // Makes the id null.
    constexpr Guid& operator=(nullid_t) noexcept {
        uuid_ = boost::uuids::uuid{};
        return *this;
    }

    // Same parse and failure as the string constructor.
    static Guid fromString(const std::string& text);
    // A new random id (RFC 4122 version 4).
    static Guid generateGuid();
    // The name-based id (RFC 4122 version 5, OID namespace) of the name's bytes.
    static Guid generateGuidByName(const std::string& name);

    // True when all 16 bytes are zero.
    constexpr bool isNull() const noexcept { return *this == Guid(); }

    // The wrapped Boost uuid.
    constexpr const boost::uuids::uuid& uuid() const noexcept { return uuid_; }
    // The 16 bytes, byte 0 first.
    constexpr const std::uint8_t* data() const noexcept { return uuid_.data; }
    // Number of bytes of an id.
    static constexpr std::size_t size() noexcept { return 16; }

    // All 16 bytes equal.
    friend constexpr bool operator==(const Guid& a, const Guid& b) noexcept {
        if (!std::is_constant_evaluated()) return std::memcmp(a.uuid_.data, b.uuid_.data, 16) == 0;
        for (std::size_t i = 0; i < 16; ++i) {
            if (a.uuid_.data[i] != b.uuid_.data[i]) return false;
        }
        return true;
    }
    // Lexicographic over bytes 0 to 15, each unsigned; the null id is the smallest.
    friend constexpr std::strong_ordering operator<=>(const Guid& a, const Guid& b) noexcept {
        if (!std::is_constant_evaluated()) {
            // Two big-endian 64-bit words order exactly as the 16 unsigned bytes do.
            const auto high = a.orderWord(0) <=> b.orderWord(0);
            return high != 0 ? high : a.orderWord(8) <=> b.orderWord(8);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            if (a.uuid_.data[i] != b.uuid_.data[i]) return a.uuid_.data[i] <=> b.uuid_.data[i];
        }
        return std::strong_ordering::equal;
    }

private:
    // Bytes offset to offset + 7 read as one big-endian number.
    std::uint64_t orderWord(std::size_t offset) const noexcept {
        std::uint64_t word;
        std::memcpy(&word, uuid_.data + offset, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        return word;
    }

    boost::uuids::uuid uuid_;
};

static_assert(sizeof(Guid) == 16);

// The canonical 36-character lower-case dashed text.
std::string to_string(const Guid& id);
// The null text "00000000-0000-0000-0000-000000000000".
std::string to_string(nullid_t);
// True when the id is null.
inline bool is_null(const Guid& id) noexcept {
    return id.isNull();
}
// Always true.
constexpr bool is_null(nullid_t) noexcept {
    return true;
}

// Writes the canonical text.
std::ostream& operator<<(std::ostream& stream, const Guid& id);

// Writes the canonical text of id into out, which has room for 36 characters.
void writeGuidText(const Guid& id, char* out) noexcept;
// The hash of an id (a fixed mix of its four little-endian 32-bit words); in memory only.
std::size_t hashGuid(const Guid& id) noexcept;

template <>
struct std::hash<Guid> {
    std::size_t operator()(const Guid& id) const noexcept { return hashGuid(id); }
};

// Writes the 36-character text; any format options are ignored.
template <>
struct fmt::formatter<Guid> {
    constexpr auto parse(fmt::format_parse_context& ctx) {
        auto it = ctx.begin();
        while (it != ctx.end() && *it != '}') ++it;
        return it;
    }
    template <typename FormatContext>
    auto format(const Guid& id, FormatContext& ctx) const {
        char text[36];
        writeGuidText(id, text);
        return std::copy(text, text + 36, ctx.out());
    }
};

// Writes the null text as a string field, so width, fill, alignment and precision apply.
template <>
struct fmt::formatter<nullid_t> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(nullid_t, FormatContext& ctx) const {
        return fmt::formatter<std::string_view>::format("00000000-0000-0000-0000-000000000000", ctx);
    }
};
