#pragma once

#include <filesystem>
#include <string>

namespace utils::filesystem {

// The path whose text is utf8Text read as UTF-8 (not in the locale's narrow encoding).
std::filesystem::path createUnicodePath(const std::string& utf8Text);
// The UTF-8 text of path; the inverse of createUnicodePath.
std::string toUtf8String(const std::filesystem::path& path);

}  // namespace utils::filesystem
