#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "zvk_zip/zip_handles.h"

namespace zvk_zip::source {

// A factory whose sources hold a copy of `text`.
SourceFactory buffer(std::string text);

// A factory whose sources read `length` bytes (-1: to the end) of the file at `path` from byte `start`,
// when the archive is written.
SourceFactory file(std::filesystem::path path, std::uint64_t start, std::int64_t length);

}  // namespace zvk_zip::source
