#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "zvk_zip/zip_handles.h"

namespace zvk_zip {

class EntryReader;

// A standard input stream over one archive entry. A corrupt entry (bad data, wrong size or CRC-32)
// sets the bad state and throws std::runtime_error with the reason (clear exceptions() to only set the state).
class ArchiveFileStream : public std::istream {
public:
    // The stream buffer over the entry, with a 1024-byte get area.
    class ArchiveFileBuf : public std::streambuf {
    public:
        explicit ArchiveFileBuf(ZipFile file);
        ~ArchiveFileBuf() override;
        // Reads up to `length` bytes into `data`, past the get area; the count, 0 at the end, -1 on error.
        std::int64_t readDirect(void* data, std::uint64_t length) noexcept;
        // Text of the last read error, empty if none.
        const std::string& error() const noexcept;

    protected:
        int_type underflow() override;
        std::streamsize xsgetn(char_type* s, std::streamsize count) override;

    private:
        std::unique_ptr<EntryReader> reader_;
        std::array<char, 1024> getArea_{};
    };

    // Takes over the opened entry.
    explicit ArchiveFileStream(ZipFile file);
    ArchiveFileStream(ArchiveFileStream&& other) noexcept;
    ArchiveFileStream& operator=(ArchiveFileStream&&) = delete;
    ~ArchiveFileStream() override;

    using std::istream::read;
    // Reads up to `length` bytes straight into `data`; the count, 0 at the end, -1 on error (see error()).
    // Do not mix with reads through the stream: bytes held in its get area would be skipped.
    std::int64_t read(void* data, std::uint64_t length) noexcept;
    // Reads up to `length` bytes straight from the entry (fewer at its end); throws std::runtime_error on a read error.
    std::string read(std::uint64_t length);
    // Text of the last read error, empty if none.
    const std::string& error() const noexcept;

private:
    std::unique_ptr<ArchiveFileBuf> buf_;
};

}  // namespace zvk_zip
