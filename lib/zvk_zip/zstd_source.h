#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "zvk_zip/zip_handles.h"

struct ZSTD_CCtx_s;

namespace zvk_zip {

// A libzip source that compresses another source's bytes into one Zstandard frame while libzip
// reads it, for a libzip that cannot write method 93 itself. It declares the method, so libzip
// stores the frame unchanged; the raw size and CRC-32 are declared once the bytes have been read.
class ZstdSource {
public:
    // A source over `inner` compressed at `level` (0: Zstandard's default). It holds its own
    // reference to `inner`. Throws std::runtime_error with the archive's error text on failure.
    static ZipSource wrap(const Zip& zip, zip_source_t* inner, int level);

private:
    ZstdSource() = default;
    ~ZstdSource();
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t open();
    zip_int64_t read(char* data, std::uint64_t length);
    zip_int64_t stat(zip_stat_t* st);
    zip_int64_t failWith(int code, int systemCode);
    zip_int64_t failFromInner();

    zip_source_t* inner_ = nullptr;
    int level_ = 0;
    ZSTD_CCtx_s* cctx_ = nullptr;
    std::vector<char> in_;
    std::size_t inPos_ = 0;
    std::size_t inSize_ = 0;
    std::vector<char> out_;
    std::size_t outPos_ = 0;
    std::size_t outSize_ = 0;
    bool innerEnded_ = false;
    bool finished_ = false;
    std::uint64_t rawSize_ = 0;
    std::uint64_t compressedSize_ = 0;
    std::uint32_t crc_ = 0;
    std::time_t mtime_ = 0;
    zip_error_t error_{};
};

}  // namespace zvk_zip
