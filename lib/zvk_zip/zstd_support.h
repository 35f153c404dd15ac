#pragma once

namespace zvk_zip::detail {

// Whether the linked libzip compresses Zstandard entries itself; otherwise this library does.
bool libzipWritesZstd();
// Whether the linked libzip decompresses Zstandard entries itself; otherwise this library does.
bool libzipReadsZstd();

// Compression level of every entry this library compresses with Zstandard.
inline constexpr int kZstdLevel = 9;

}  // namespace zvk_zip::detail
