#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "zvk_zip/zip_handles.h"

namespace zvk_zip {

// A libzip source over a streamed entry's bytes, in memory or in its spill file. When the bytes are
// already compressed, the source declares method, sizes and CRC-32, and libzip stores them unchanged.
class EntrySource {
public:
    // What the source declares about already compressed bytes.
    struct Compressed {
        std::int32_t method = 0;    // zip method code
        std::uint64_t rawSize = 0;  // uncompressed size, bytes
        std::uint32_t crc = 0;      // CRC-32 of the uncompressed bytes
    };

    // Makes a source over `memory`; throws std::runtime_error with the archive's error text on failure.
    static ZipSource fromMemory(const Zip& zip, std::string memory, std::optional<Compressed> compressed);
    // Makes a source over the file at `path` of `size` bytes (read when libzip writes the archive).
    static ZipSource fromFile(const Zip& zip, std::filesystem::path path, std::uint64_t size,
                              std::optional<Compressed> compressed);

private:
    EntrySource() = default;
    static ZipSource make(const Zip& zip, EntrySource* source);
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t failWith(int code, int systemCode);

    std::string memory_;
    std::filesystem::path path_;
    bool inFile_ = false;
    std::uint64_t size_ = 0;
    std::optional<Compressed> compressed_;
    std::time_t mtime_ = 0;
    std::uint64_t position_ = 0;
    std::FILE* file_ = nullptr;
    zip_error_t error_{};
};

}  // namespace zvk_zip
