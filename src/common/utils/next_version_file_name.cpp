#include "common/utils/next_version_file_name.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "common/utils/filesystem_utils.h"

namespace utils {

namespace {

// The leading decimal digits of text (trailing characters ignored). Signs are not
// read, and the count is 64-bit, so "_-5" or a long run of digits is never mangled.
std::optional<std::uint64_t> leadingVersionNumber(const std::string& text) {
    std::uint64_t value = 0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || value == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return value;
}

}  // namespace

std::filesystem::path generateNextVersionFileName(std::filesystem::path fileName) {
    const std::string text = filesystem::toUtf8String(fileName);
    const std::string ext = filesystem::toUtf8String(fileName.extension());
    const std::string base = text.substr(0, text.size() - ext.size());

    std::string next = base + "_001";
    const auto underscore = base.rfind('_');
    if (underscore != std::string::npos) {
        const std::string prefix = base.substr(0, underscore);
        const std::string suffix = base.substr(underscore + 1);
        if (suffix.empty()) {
            next = prefix + "_001";
        } else if (const auto number = leadingVersionNumber(suffix)) {
            next = prefix + "_" + fmt::format("{:0>3}", *number + 1);
        }
    }
    // The extension is appended rather than replaced, so a stem with a dot of its own
    // ("my.scene.zelk") keeps its dotted tail.
    return filesystem::createUnicodePath(next + ext);
}

}  // namespace utils
