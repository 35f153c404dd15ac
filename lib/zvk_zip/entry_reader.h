#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zvk_zip/zip_handles.h"

struct ZSTD_DCtx_s;

namespace zvk_zip {

// Reads one opened entry, decoding Zstandard frames where libzip cannot, and holds the bytes to the
// entry's declared size and CRC-32: nothing past the declared size is returned or buffered.
class EntryReader {
public:
    // Takes over the opened entry.
    explicit EntryReader(ZipFile file);
    ~EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // Reads min(length, bytes left) bytes into `data`; 0 once the whole entry has been read and checked,
    // -1 on an error (see error()), after which every read fails.
    std::int64_t read(void* data, std::uint64_t length) noexcept;
    // Text of the error, empty if none.
    const std::string& error() const noexcept { return error_; }

private:
    std::int64_t fail(int zipErrorCode, const std::string& reason);
    std::int64_t failFromLibzip();
    // Reads up to `length` bytes of the entry's (decoded) data; fewer only at the end of the data.
    std::int64_t fill(char* data, std::uint64_t length);
    std::int64_t fillZstd(char* data, std::uint64_t length, bool& ended);
    // Checks that the data ends exactly at the declared size with the declared CRC-32.
    bool checkEnd();
    bool refillInput();

    ZipFile file_;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0;
    bool failed_ = false;
    bool done_ = false;
    std::string error_;

    // Zstandard decoding state.
    ZSTD_DCtx_s* dctx_ = nullptr;
    std::vector<char> input_;
    std::size_t inputPos_ = 0;
    std::size_t inputSize_ = 0;
    bool inputEnded_ = false;
    std::size_t lastHint_ = 0;  // ZSTD_decompressStream's last result: 0 when a frame is complete
};

}  // namespace zvk_zip
