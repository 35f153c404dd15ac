#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <zip.h>

namespace zvk_zip {

// A view of an open libzip archive, handed to source factories.
struct Zip {
    zip_t* handle = nullptr;  // the archive; owned by its Archive
};

// A libzip data source; whoever receives it hands it to libzip or frees it.
struct ZipSource {
    zip_source_t* handle = nullptr;  // the source
};

// An entry opened for reading, with what its bytes must match; ArchiveFileStream takes it over.
struct ZipFile {
    zip_file_t* handle = nullptr;  // the opened entry
    std::string name;              // entry name, for error texts
    bool bounded = false;          // `size` is known: nothing is read past it
    std::uint64_t size = 0;        // bytes the entry yields (declared size)
    bool checkCrc = false;         // the yielded bytes must have the CRC-32 `crc`
    std::uint32_t crc = 0;         // declared CRC-32 of the yielded bytes
    bool zstdFrames = false;       // `handle` yields Zstandard frames that this library decodes
};

// Makes the data source of an addition or replacement; called once when the change is recorded.
using SourceFactory = std::function<ZipSource(const Zip&)>;

}  // namespace zvk_zip
