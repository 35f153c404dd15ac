#pragma once

#include <cstdint>

namespace zvk_zip {

// Compression method of an entry; each value is the zip format's method code.
enum class CompressionMethod : std::int32_t {
    Store = 0,    // stored uncompressed
    Deflate = 8,  // deflate
    Bzip2 = 12,   // bzip2
    Lzma = 14,    // LZMA
    Zstd = 93,    // Zstandard: the method every project entry is written with
    Xz = 95,      // xz
};

}  // namespace zvk_zip
