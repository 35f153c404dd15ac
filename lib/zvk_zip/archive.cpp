#include "zvk_zip/archive.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "zvk_zip/entry_source.h"
#include "zvk_zip/error_text.h"
#include "zvk_zip/spill_buffer.h"
#include "zvk_zip/zstd_source.h"
#include "zvk_zip/zstd_support.h"

namespace zvk_zip {

namespace {

// Names are always handed to libzip as UTF-8.
constexpr unsigned kUtf8 = ZIP_FL_ENC_UTF_8;
constexpr std::size_t kMaxCommentBytes = std::numeric_limits<zip_uint16_t>::max();

std::atomic<std::uint64_t> spillCounter{0};

// libzip's "default for replaced data" method (ZIP_CM_REPLACED_DEFAULT, not in its public header):
// the entry takes the method its source declares. Setting ZIP_CM_DEFAULT instead only clears the
// change flag of a new entry and leaves an earlier method in place.
constexpr zip_int32_t kTakeSourceMethod = -2;

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

struct Archive::Impl {
    std::unique_ptr<zip_t, void (*)(zip_t*)> handle{nullptr, &zip_discard};
    std::string folder;
    std::vector<std::filesystem::path> spillFiles;
    // Entries whose pending data this library compressed with Zstandard (libzip stores them unchanged).
    std::unordered_set<std::uint64_t> precompressed;
    // The plain source of every entry added or replaced here and not yet written, one reference
    // each, so that a Zstandard source can be put over it later.
    std::unordered_map<std::uint64_t, zip_source_t*> plainSources;
    // Entries whose pending data is a Zstandard source over their plain source.
    std::unordered_set<std::uint64_t> zstdWrapped;

    void keepPlainSource(std::uint64_t index, zip_source_t* source) {
        zip_source_keep(source);
        dropPlainSource(index);
        plainSources.emplace(index, source);
    }

    void dropPlainSource(std::uint64_t index) {
        const auto found = plainSources.find(index);
        if (found != plainSources.end()) {
            zip_source_free(found->second);
            plainSources.erase(found);
        }
        zstdWrapped.erase(index);
    }

    void dropPlainSources() {
        for (const auto& [index, source] : plainSources) {
            zip_source_free(source);
        }
        plainSources.clear();
        zstdWrapped.clear();
    }

    // Removes one spill file that no pending change reads.
    void dropSpillFile(const std::filesystem::path& path) {
        const auto found = std::find(spillFiles.begin(), spillFiles.end(), path);
        if (found != spillFiles.end()) {
            removeQuietly(path);
            spillFiles.erase(found);
        }
    }

    // Spill files go first; the handle, released after the body, then discards what is pending.
    ~Impl() {
        removeSpillFiles();
        dropPlainSources();
    }

    void removeSpillFiles() {
        for (const auto& path : spillFiles) {
            removeQuietly(path);
        }
        spillFiles.clear();
    }
};

Archive::Archive(const std::filesystem::path& path, unsigned flags) : impl_(common::PimplPtr<Impl>::make()) {
    // Through a file source rather than zip_open, so that the system's error number is kept too.
    zip_error_t error;
    zip_error_init(&error);
    zip_t* handle = nullptr;
    if (zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error)) {
        handle = zip_open_from_source(source, static_cast<int>(flags | kUtf8), &error);
        if (handle == nullptr) {
            zip_source_free(source);
        }
    }
    if (handle == nullptr) {
        const int zipCode = zip_error_code_zip(&error);
        const int systemCode = zip_error_code_system(&error);
        const std::string text = zipCode == ZIP_ER_OK ? std::string("archive is invalid") : zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(
            fmt::format("Sys error: {}, zip error: {}, text error: {}", systemCode, zipCode, text));
    }
    zip_error_fini(&error);
    impl_->handle.reset(handle);
    impl_->folder = path.parent_path().string();
}

Archive::Archive(Archive&& other) noexcept = default;
Archive& Archive::operator=(Archive&& other) noexcept = default;

Archive::~Archive() = default;

zip_t* Archive::handle() const {
    if (!impl_ || !impl_->handle) {
        throw std::logic_error("zvk_zip::Archive used after apply() or after being moved from");
    }
    return impl_->handle.get();
}

std::string Archive::strerror(const std::string& method, const std::string& detail) const {
    return detail::composeError(zip_strerror(handle()), method, detail);
}

// A streamed entry's source, ready to be recorded.
struct Archive::StreamedEntry {
    ZipSource source;
    bool precompressed = false;                      // compressed here, to be stored unchanged
    std::optional<std::filesystem::path> spillFile;  // the spill file the source reads
};

Archive::StreamedEntry Archive::streamEntry(const std::string& name, const Writer& writer, CompressionMethod method,
                                            const char* caller) {
    if (!writer) {
        throw std::bad_function_call();
    }
    zip_t* zip = handle();
    const bool precompressed = method == CompressionMethod::Zstd && !detail::libzipWritesZstd();
    if (!precompressed && zip_compression_method_supported(static_cast<zip_int32_t>(method), 1) == 0) {
        // Refused before the writer runs: libzip would only find out when the archive is written.
        throw std::runtime_error(
            detail::composeError(detail::zipErrorText(ZIP_ER_COMPNOTSUPP), caller, "file name: " + name));
    }

    std::random_device device;
    const std::uint32_t high = device();
    const std::uint32_t low = device();
    const std::filesystem::path spillPath =
        std::filesystem::path(impl_->folder) /
        fmt::format("zvk_zip_{:08x}{:08x}_{}.tmp", high, low, spillCounter.fetch_add(1));

    try {
        SpillBuffer buffer(spillPath, impl_->spillFiles, precompressed);
        {
            std::ostream stream(&buffer);
            writer(stream);
            const bool finished = buffer.finish();
            if (!finished || stream.fail()) {
                throw std::runtime_error("Failed to write the file: " + name);
            }
        }
        std::optional<EntrySource::Compressed> compressed;
        if (precompressed) {
            compressed = EntrySource::Compressed{static_cast<std::int32_t>(CompressionMethod::Zstd), buffer.rawSize(),
                                                 buffer.crc()};
        }
        const Zip view{zip};
        if (buffer.spilled()) {
            return {EntrySource::fromFile(view, buffer.path(), buffer.storedSize(), compressed), precompressed,
                    spillPath};
        }
        return {EntrySource::fromMemory(view, buffer.takeMemory(), compressed), precompressed, std::nullopt};
    } catch (...) {
        // A spill file made for this entry is no one's data.
        impl_->dropSpillFile(spillPath);
        throw;
    }
}

template <typename Record>
void Archive::recordStreamed(StreamedEntry& entry, Record&& record) {
    try {
        record([source = entry.source](const Zip&) { return source; });
    } catch (...) {
        if (entry.spillFile) {
            impl_->dropSpillFile(*entry.spillFile);
        }
        throw;
    }
}

std::int64_t Archive::add(const std::filesystem::path& entryPath, const Writer& writer, CompressionMethod method) {
    const std::string name = utf8(entryPath);
    StreamedEntry entry = streamEntry(name, writer, method, "add()");
    std::int64_t index = -1;
    recordStreamed(entry, [&](const SourceFactory& factory) { index = add(factory, name, kUtf8); });
    if (entry.precompressed) {
        impl_->precompressed.insert(static_cast<std::uint64_t>(index));
    } else {
        try {
            setFileCompression(static_cast<std::uint64_t>(index), method, detail::kZstdLevel);
        } catch (...) {
            zip_delete(handle(), static_cast<zip_uint64_t>(index));
            throw;
        }
    }
    return index;
}

void Archive::replace(std::int64_t index, const Writer& writer, CompressionMethod method) {
    if (index < 0) {
        throw std::runtime_error(
            detail::composeError(detail::zipErrorText(ZIP_ER_INVAL), "replace()", fmt::format("index: {}", index)));
    }
    const auto entry = static_cast<std::uint64_t>(index);
    const zip_stat_t info = stat(entry, 0);
    StreamedEntry streamed = streamEntry(info.name != nullptr ? info.name : "", writer, method, "replace()");
    recordStreamed(streamed, [&](const SourceFactory& factory) { replace(factory, entry, 0); });
    if (streamed.precompressed) {
        impl_->precompressed.insert(entry);
    } else {
        setFileCompression(entry, method, detail::kZstdLevel);
    }
}

std::int64_t Archive::add(const SourceFactory& factory, const std::string& name, unsigned flags) {
    if (!factory) {
        throw std::bad_function_call();
    }
    zip_t* zip = handle();
    const ZipSource source = factory(Zip{zip});
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source.handle, flags);
    if (index < 0) {
        zip_source_free(source.handle);
        throw std::runtime_error(strerror("add()", "file name: " + name));
    }
    impl_->keepPlainSource(static_cast<std::uint64_t>(index), source.handle);
    return index;
}

void Archive::replace(const SourceFactory& factory, std::uint64_t index, unsigned flags) {
    if (!factory) {
        throw std::bad_function_call();
    }
    zip_t* zip = handle();
    const ZipSource source = factory(Zip{zip});
    if (zip_file_replace(zip, index, source.handle, flags) < 0) {
        zip_source_free(source.handle);
        throw std::runtime_error(strerror("replace()"));
    }
    impl_->precompressed.erase(index);
    impl_->keepPlainSource(index, source.handle);
}

void Archive::setFileCompression(std::uint64_t index, CompressionMethod method, std::uint32_t level) {
    if (impl_ && impl_->precompressed.count(index) != 0) {
        // Already Zstandard at our level; libzip could neither recompress nor decompress it.
        if (method == CompressionMethod::Zstd) {
            return;
        }
        throw std::runtime_error(detail::composeError(detail::zipErrorText(ZIP_ER_COMPNOTSUPP), "setFileCompression()",
                                                      "the entry's data is already Zstandard-compressed"));
    }
    zip_t* zip = handle();
    const auto plain = impl_->plainSources.find(index);
    if (method == CompressionMethod::Zstd && !detail::libzipWritesZstd() && plain != impl_->plainSources.end()) {
        // libzip would refuse the method: our own source compresses the pending bytes instead.
        const ZipSource wrapped = ZstdSource::wrap(Zip{zip}, plain->second, static_cast<int>(level));
        if (zip_file_replace(zip, index, wrapped.handle, 0) < 0) {
            zip_source_free(wrapped.handle);
            throw std::runtime_error(strerror("setFileCompression()"));
        }
        // An earlier method would make libzip recompress the frame the source declares.
        zip_set_file_compression(zip, index, kTakeSourceMethod, 0);
        impl_->zstdWrapped.insert(index);
        return;
    }
    if (impl_->zstdWrapped.count(index) != 0) {
        // Another method applies to the plain bytes again.
        if (zip_compression_method_supported(static_cast<zip_int32_t>(method), 1) == 0) {
            throw std::runtime_error(
                detail::composeError(detail::zipErrorText(ZIP_ER_COMPNOTSUPP), "setFileCompression()", ""));
        }
        zip_source_keep(plain->second);
        if (zip_file_replace(zip, index, plain->second, 0) < 0) {
            zip_source_free(plain->second);
            throw std::runtime_error(strerror("setFileCompression()"));
        }
        impl_->zstdWrapped.erase(index);
    }
    if (zip_set_file_compression(zip, index, static_cast<zip_int32_t>(method), level) < 0) {
        throw std::runtime_error(strerror("setFileCompression()"));
    }
}

std::int64_t Archive::mkdir(const std::string& name, unsigned flags) {
    const zip_int64_t index = zip_dir_add(handle(), name.c_str(), flags);
    if (index < 0) {
        throw std::runtime_error(strerror("mkdir()", "directory: " + name));
    }
    return index;
}

namespace {

// Throws the archive's error for `method` when libzip reported failure.
int checked(const Archive& archive, int result, const char* method) {
    if (result < 0) {
        throw std::runtime_error(archive.strerror(method));
    }
    return result;
}

// A comment's length as libzip takes it; longer comments would be cut short, so they are refused.
zip_uint16_t commentLength(const std::string& text, const char* method) {
    if (text.size() > kMaxCommentBytes) {
        throw std::runtime_error(detail::composeError(
            detail::zipErrorText(ZIP_ER_INVAL), method,
            fmt::format("comment of {} bytes, at most {} allowed", text.size(), kMaxCommentBytes)));
    }
    return static_cast<zip_uint16_t>(text.size());
}

const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

int Archive::rename(std::uint64_t index, const std::string& newName, unsigned flags) {
    return checked(*this, zip_file_rename(handle(), index, newName.c_str(), flags), "rename()");
}

int Archive::remove(std::uint64_t index) {
    const int result = checked(*this, zip_delete(handle(), index), "remove()");
    impl_->precompressed.erase(index);
    impl_->dropPlainSource(index);
    return result;
}

int Archive::unchange(std::uint64_t index) {
    const int result = checked(*this, zip_unchange(handle(), index), "unchange()");
    impl_->precompressed.erase(index);
    impl_->dropPlainSource(index);
    return result;
}

int Archive::unchangeAll() {
    const int result = checked(*this, zip_unchange_all(handle()), "unchangeAll()");
    impl_->precompressed.clear();
    impl_->dropPlainSources();
    return result;
}

int Archive::unchangeArchive() {
    return checked(*this, zip_unchange_archive(handle()), "unchangeArchive()");
}

int Archive::setComment(const std::string& text) {
    const zip_uint16_t length = commentLength(text, "setComment()");
    return checked(*this, zip_set_archive_comment(handle(), orNull(text), length), "setComment()");
}

int Archive::setFileComment(std::uint64_t index, const std::string& text, unsigned flags) {
    const zip_uint16_t length = commentLength(text, "setFileComment()");
    return checked(*this, zip_file_set_comment(handle(), index, orNull(text), length, flags), "setFileComment()");
}

int Archive::setDefaultPassword(const std::string& password) {
    return checked(*this, zip_set_default_password(handle(), orNull(password)), "setDefaultPassword()");
}

int Archive::setFlag(unsigned flag, int value) {
    return checked(*this, zip_set_archive_flag(handle(), flag, value), "setFlag()");
}

void Archive::apply() {
    // libzip writes a temporary file beside the archive and renames it over the old one only when
    // complete, so a failure here leaves the old archive untouched.
    if (zip_close(handle()) < 0) {
        throw std::runtime_error(strerror("apply()"));
    }
    impl_->handle.release();
    impl_->removeSpillFiles();
    impl_->dropPlainSources();
}

ArchiveFileStream Archive::open(const std::filesystem::path& entryPath, unsigned flags, const std::string& password) {
    const std::string name = utf8(entryPath);
    const zip_int64_t index = zip_name_locate(handle(), name.c_str(), flags | kUtf8);
    if (index < 0) {
        throw std::runtime_error(strerror("open()"));
    }
    return open(static_cast<std::uint64_t>(index), flags | kUtf8, password);
}

ArchiveFileStream Archive::open(std::uint64_t index, unsigned flags, const std::string& password) {
    zip_t* zip = handle();
    zip_stat_t info;
    if (zip_stat_index(zip, index, flags & ZIP_FL_UNCHANGED, &info) < 0) {
        throw std::runtime_error(strerror("open()"));
    }
    ZipFile file;
    file.name = (info.valid & ZIP_STAT_NAME) != 0 && info.name != nullptr ? info.name : fmt::format("#{}", index);
    const bool raw = (flags & (ZIP_FL_COMPRESSED | ZIP_FL_ENCRYPTED)) != 0;
    const bool zstd = !raw && (info.valid & ZIP_STAT_COMP_METHOD) != 0 &&
                      info.comp_method == static_cast<zip_uint16_t>(CompressionMethod::Zstd) &&
                      !detail::libzipReadsZstd();
    if (raw) {
        // The caller reads the stored bytes themselves: bounded by the stored size, nothing to check.
        file.bounded = (info.valid & ZIP_STAT_COMP_SIZE) != 0;
        file.size = info.comp_size;
    } else {
        file.bounded = (info.valid & ZIP_STAT_SIZE) != 0;
        file.size = info.size;
        file.checkCrc = (info.valid & ZIP_STAT_CRC) != 0;
        file.crc = info.crc;
    }
    file.zstdFrames = zstd;
    // libzip 1.7 leaks the entry's source when asked to decrypt with a method it lacks;
    // refused here with libzip's own error instead.
    if (!password.empty() && (info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
        zip_encryption_method_supported(info.encryption_method, 0) == 0) {
        zip_error_set(zip_get_error(zip), ZIP_ER_ENCRNOTSUPP, 0);
        throw std::runtime_error(strerror("open()", "entry: " + file.name));
    }
    const unsigned openFlags = zstd ? flags | ZIP_FL_COMPRESSED : flags;
    file.handle = password.empty() ? zip_fopen_index(zip, index, openFlags)
                                   : zip_fopen_index_encrypted(zip, index, openFlags, password.c_str());
    if (file.handle == nullptr) {
        throw std::runtime_error(strerror("open()", "entry: " + file.name));
    }
    return ArchiveFileStream(std::move(file));
}

zip_stat_t Archive::stat(const std::filesystem::path& entryPath, unsigned flags) const {
    zip_stat_t info;
    if (zip_stat(handle(), utf8(entryPath).c_str(), flags | kUtf8, &info) < 0) {
        throw std::runtime_error(strerror("stat()"));
    }
    return info;
}

zip_stat_t Archive::stat(std::uint64_t index, unsigned flags) const {
    zip_stat_t info;
    if (zip_stat_index(handle(), index, flags, &info) < 0) {
        throw std::runtime_error(strerror("stat()"));
    }
    return info;
}

bool Archive::exists(const std::string& name, unsigned flags) const noexcept {
    return impl_ && impl_->handle && zip_name_locate(impl_->handle.get(), name.c_str(), flags) >= 0;
}

std::int64_t Archive::find(const std::string& name, unsigned flags) const {
    const zip_int64_t index = zip_name_locate(handle(), name.c_str(), flags);
    if (index < 0) {
        throw std::runtime_error(strerror("find()"));
    }
    return index;
}

std::int64_t Archive::numEntries(unsigned flags) const {
    return zip_get_num_entries(handle(), flags);
}

std::string Archive::comment(unsigned flags) const {
    int length = 0;
    const char* text = zip_get_archive_comment(handle(), &length, flags);
    if (text == nullptr) {
        throw std::runtime_error(strerror("comment()"));
    }
    return std::string(text, static_cast<std::size_t>(length));
}

std::string Archive::fileComment(std::uint64_t index, unsigned flags) const {
    zip_uint32_t length = 0;
    const char* text = zip_file_get_comment(handle(), index, &length, flags);
    if (text == nullptr) {
        throw std::runtime_error(strerror("fileComment()"));
    }
    return std::string(text, length);
}

int Archive::flag(unsigned flag, unsigned flags) const {
    return checked(*this, zip_get_archive_flag(handle(), flag, flags), "flag()");
}

}  // namespace zvk_zip
