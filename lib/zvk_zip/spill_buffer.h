#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <streambuf>
#include <string>
#include <vector>

struct ZSTD_CCtx_s;

namespace zvk_zip {

// Collects the bytes of a streamed entry: in memory up to 16 MiB of entry bytes, beyond that in a
// spill file. With `compress`, what it keeps is one Zstandard frame of the bytes (level 9) and it
// counts their size and CRC-32 on the way; the 16 MiB limit still counts the entry's own bytes.
class SpillBuffer : public std::streambuf {
public:
    // Entry bytes held in memory at most; one more spills to the file.
    static constexpr std::uint64_t kMemoryLimit = 16u * 1024u * 1024u;
    // Bytes of the put area.
    static constexpr std::size_t kPutArea = 65536;

    // `spillFiles` is the archive's list of spill files; the path joins it when the file is made.
    SpillBuffer(std::filesystem::path path, std::vector<std::filesystem::path>& spillFiles, bool compress);
    ~SpillBuffer() override;
    SpillBuffer(const SpillBuffer&) = delete;
    SpillBuffer& operator=(const SpillBuffer&) = delete;

    // Stores the rest, ends the frame and closes the spill file; false if anything failed.
    bool finish();
    // Whether the bytes went to the spill file.
    bool spilled() const { return file_ != nullptr || spilledClosed_; }
    // The spill file's path.
    const std::filesystem::path& path() const { return path_; }
    // The bytes kept in memory (empty after spilling), moved out.
    std::string takeMemory() { return std::move(memory_); }
    // Bytes the writer wrote.
    std::uint64_t rawSize() const { return rawSize_; }
    // Bytes kept (equal to rawSize() without compression).
    std::uint64_t storedSize() const { return storedSize_; }
    // CRC-32 of the bytes the writer wrote (only counted with compression).
    std::uint32_t crc() const { return crc_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize count) override;
    int sync() override;

private:
    bool flushPutArea();
    bool store(const char* data, std::size_t size);
    bool spill();
    bool emit(const char* data, std::size_t size);
    bool compress(const char* data, std::size_t size, bool end);

    std::filesystem::path path_;
    std::vector<std::filesystem::path>& spillFiles_;
    std::vector<char> putArea_;
    std::string memory_;
    std::FILE* file_ = nullptr;
    bool spilledClosed_ = false;
    bool failed_ = false;
    std::uint64_t rawSize_ = 0;
    std::uint64_t storedSize_ = 0;
    std::uint32_t crc_ = 0;
    ZSTD_CCtx_s* cctx_ = nullptr;
    std::vector<char> compressed_;
};

}  // namespace zvk_zip
