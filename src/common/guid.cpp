#include "common/guid.h"

#include <array>
#include <optional>
#include <ostream>

#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/random_generator.hpp>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Built once at load time; every request copies it.
const std::string kNullText = "00000000-0000-0000-0000-000000000000";

// Value of each byte as a hex digit of either case, or -1.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['a' + i] = static_cast<std::int8_t>(10 + i);
        table['A' + i] = static_cast<std::int8_t>(10 + i);
    }
    return table;
}();

int hexValue(char c) noexcept {
    return kHexValues[static_cast<unsigned char>(c)];
}

// The canonical dashed form, which is nearly every id read from a file; nullopt for
// anything else, which the full parser then reads or rejects with its reason.
std::optional<boost::uuids::uuid> parseCanonical(std::string_view text) noexcept {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return std::nullopt;
    }
    constexpr std::array<std::uint8_t, 16> kOffsets = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    boost::uuids::uuid result{};
    int invalid = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = hexValue(text[kOffsets[i]]);
        const int low = hexValue(text[kOffsets[i] + 1]);
        invalid |= high | low;
        result.data[i] = static_cast<std::uint8_t>((high << 4) | (low & 0x0f));
    }
    if (invalid < 0) return std::nullopt;
    return result;
}

// Reads id text the way Boost.Uuid's string_generator does from 1.86 on; the
// position reported is the number of characters consumed before the fault.
class GuidParser {
public:
    explicit GuidParser(std::string_view text) : text_(text) {}

    boost::uuids::uuid parse() {
        boost::uuids::uuid result{};
        char c = next();
        const bool braced = c == '{';
        if (braced) c = next();

        bool dashed = false;
        for (std::size_t i = 0; i < 16; ++i) {
            if (i != 0) c = next();
            if (i == 4) {
                dashed = c == '-';
                if (dashed) c = next();
            } else if (dashed && (i == 6 || i == 8 || i == 10)) {
                if (c != '-') fail(pos_ - 1, "dash expected");
                c = next();
            }
            const int high = digit(c);
            const int low = digit(next());
            result.data[i] = static_cast<std::uint8_t>((high << 4) | low);
        }

        if (braced && next() != '}') fail(pos_ - 1, "closing brace expected");
        if (pos_ != text_.size()) fail(pos_, "unexpected extra input");
        return result;
    }

private:
    char next() {
        if (pos_ == text_.size()) fail(pos_, "unexpected end of input");
        return text_[pos_++];
    }

    int digit(char c) const {
        const int value = hexValue(c);
        if (value < 0) fail(pos_ - 1, "hex digit expected");
        return value;
    }

    [[noreturn]] static void fail(std::size_t position, const char* reason) {
        throw common::invalid_uuid(static_cast<std::ptrdiff_t>(position), reason);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::uint64_t littleEndianWord(const std::uint8_t* bytes) noexcept {
    return static_cast<std::uint64_t>(bytes[0]) | static_cast<std::uint64_t>(bytes[1]) << 8 |
           static_cast<std::uint64_t>(bytes[2]) << 16 | static_cast<std::uint64_t>(bytes[3]) << 24;
}

}  // namespace

Guid::Guid(const std::string& text) {
    const auto canonical = parseCanonical(text);
    uuid_ = canonical ? *canonical : GuidParser(text).parse();
}

Guid Guid::fromString(const std::string& text) {
    return Guid(text);
}

Guid Guid::generateGuid() {
    // A generator per call: no state shared between threads.
    boost::uuids::random_generator generator;
    return Guid(generator());
}

Guid Guid::generateGuidByName(const std::string& name) {
    boost::uuids::name_generator_sha1 generator(boost::uuids::ns::oid());
    return Guid(generator(name));
}

void writeGuidText(const Guid& id, char* out) noexcept {
    const std::uint8_t* bytes = id.data();
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
        *out++ = kHexDigits[bytes[i] >> 4];
        *out++ = kHexDigits[bytes[i] & 0x0f];
    }
}

std::string to_string(const Guid& id) {
    std::string text(36, '\0');
    writeGuidText(id, text.data());
    return text;
}

std::ostream& operator<<(std::ostream& stream, const Guid& id) {
    char text[36];
    writeGuidText(id, text);
    return stream.write(text, sizeof text);
}

std::string to_string(nullid_t) {
    return kNullText;
}

std::size_t hashGuid(const Guid& id) noexcept {
    constexpr std::uint64_t kMix = 0xD96AAA55;
    constexpr std::uint64_t kFinal = 0x7DF954AB;
    const std::uint8_t* bytes = id.data();
    std::uint64_t r = littleEndianWord(bytes) * kMix;
    r ^= r >> 16;
    for (std::size_t word = 1; word < 4; ++word) {
        r = (r + littleEndianWord(bytes + 4 * word)) * kMix;
        r ^= r >> 16;
    }
    r *= kFinal;
    r ^= r >> 16;
    return static_cast<std::size_t>(r);
}
