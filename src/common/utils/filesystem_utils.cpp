#include "common/utils/filesystem_utils.h"

namespace utils::filesystem {

std::filesystem::path createUnicodePath(const std::string& utf8Text) {
    return std::filesystem::path(std::u8string(utf8Text.begin(), utf8Text.end()));
}

std::string toUtf8String(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace utils::filesystem
