#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "common/pimpl_ptr.h"
#include "zvk_zip/archive_file_stream.h"
#include "zvk_zip/compression_method.h"
#include "zvk_zip/zip_handles.h"

namespace zvk_zip {

// A zip archive whose changes are recorded and written all at once by apply().
// Destroying it without apply() discards every pending change. Failures throw std::runtime_error.
class Archive {
public:
    // Streams an entry's bytes into the given stream.
    using Writer = std::function<void(std::ostream&)>;

    // Opens or creates the archive at `path`; `flags` are libzip's open flags (0 to read, 9 to create and truncate).
    Archive(const std::filesystem::path& path, unsigned flags);
    Archive(Archive&& other) noexcept;
    Archive& operator=(Archive&& other) noexcept;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    // Adds an entry named by `entryPath` whose bytes `writer` streams, compressed with `method` at level 9;
    // entries over 16 MiB are held in a temporary file beside the archive until apply(). Returns its index.
    std::int64_t add(const std::filesystem::path& entryPath, const Writer& writer, CompressionMethod method);
    // Replaces the data of entry `index` with the bytes `writer` streams, compressed with `method` at level 9.
    void replace(std::int64_t index, const Writer& writer, CompressionMethod method);
    // Adds an entry named `name` with the source `factory` makes; `flags` are libzip's file flags. Returns its index.
    std::int64_t add(const SourceFactory& factory, const std::string& name, unsigned flags);
    // Replaces the data of entry `index` with the source `factory` makes.
    void replace(const SourceFactory& factory, std::uint64_t index, unsigned flags);
    // Sets the compression method and level (0 for the method's default) entry `index` is written with.
    // Zstandard is available for every entry added or replaced here, whatever libzip itself can write.
    void setFileCompression(std::uint64_t index, CompressionMethod method, std::uint32_t level);
    // Adds a directory entry; returns its index.
    std::int64_t mkdir(const std::string& name, unsigned flags);
    // Renames entry `index`; returns libzip's result.
    int rename(std::uint64_t index, const std::string& newName, unsigned flags);
    // Removes entry `index`; returns libzip's result.
    int remove(std::uint64_t index);
    // Drops the pending changes of entry `index`; returns libzip's result.
    int unchange(std::uint64_t index);
    // Drops every pending change; returns libzip's result.
    int unchangeAll();
    // Drops the pending changes of the archive's own properties (comment, flags); returns libzip's result.
    int unchangeArchive();
    // Sets the archive comment (at most 65535 bytes; empty removes it); returns libzip's result.
    int setComment(const std::string& text);
    // Sets the comment of entry `index` (at most 65535 bytes; empty removes it); returns libzip's result.
    int setFileComment(std::uint64_t index, const std::string& text, unsigned flags);
    // Sets the password for encrypted entries (empty for none); returns libzip's result.
    int setDefaultPassword(const std::string& password);
    // Sets one of libzip's archive flags; returns libzip's result.
    int setFlag(unsigned flag, int value);
    // Writes every pending change; afterwards only destruction is allowed.
    void apply();

    // Opens the entry named by `entryPath` for reading (`password` empty for none).
    ArchiveFileStream open(const std::filesystem::path& entryPath, unsigned flags, const std::string& password = {});
    // Opens entry `index` for reading (`password` empty for none).
    ArchiveFileStream open(std::uint64_t index, unsigned flags, const std::string& password = {});
    // libzip's information record of the entry named by `entryPath`.
    zip_stat_t stat(const std::filesystem::path& entryPath, unsigned flags) const;
    // libzip's information record of entry `index`.
    zip_stat_t stat(std::uint64_t index, unsigned flags) const;
    // Whether an entry is named `name`.
    bool exists(const std::string& name, unsigned flags) const noexcept;
    // The index of the entry named `name`.
    std::int64_t find(const std::string& name, unsigned flags) const;
    // The number of entries.
    std::int64_t numEntries(unsigned flags) const;
    // The archive comment.
    std::string comment(unsigned flags) const;
    // The comment of entry `index`.
    std::string fileComment(std::uint64_t index, unsigned flags) const;
    // One of libzip's archive flags.
    int flag(unsigned flag, unsigned flags) const;
    // libzip's error text of the archive, then "\nerror in method ", `method`, a newline and `detail`.
    std::string strerror(const std::string& method, const std::string& detail = {}) const;

private:
    struct Impl;
    struct StreamedEntry;
    StreamedEntry streamEntry(const std::string& name, const Writer& writer, CompressionMethod method,
                              const char* caller);
    // Records a streamed entry with `record`; on failure its spill file is removed at once.
    template <typename Record>
    void recordStreamed(StreamedEntry& entry, Record&& record);
    zip_t* handle() const;

    common::PimplPtr<Impl> impl_;
};

}  // namespace zvk_zip
