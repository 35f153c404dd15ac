#include "zvk_zip/zstd_support.h"

#include <zip.h>

#include "zvk_zip/compression_method.h"

namespace zvk_zip::detail {

bool libzipWritesZstd() {
    static const bool supported =
        zip_compression_method_supported(static_cast<zip_int32_t>(CompressionMethod::Zstd), 1) != 0;
    return supported;
}

bool libzipReadsZstd() {
    static const bool supported =
        zip_compression_method_supported(static_cast<zip_int32_t>(CompressionMethod::Zstd), 0) != 0;
    return supported;
}

}  // namespace zvk_zip::detail
