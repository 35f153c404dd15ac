// Zip archives: opened from the input's bytes, every entry listed, stated and read to its end.
// Documented failures: std::runtime_error from opening, stating or reading.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_target.h"
#include "zvk_zip/archive.h"

namespace {

// Bytes read from one entry at most: a few input bytes can declare gigabytes.
constexpr std::uint64_t kReadLimit = 16u << 20;

// The archive file: an in-memory file, rewritten for each input, opened through its
// /proc path like any file.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("vk_fuzz_zip", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {
        if (fd_ < 0) vk_fuzz::finding("memfd_create failed");
    }
    ~MemoryFile() { ::close(fd_); }

    const std::string& write(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) vk_fuzz::finding("ftruncate failed");
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) vk_fuzz::finding("pwrite failed");
            done += static_cast<std::size_t>(n);
        }
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

void readToEnd(zvk_zip::ArchiveFileStream& stream) {
    std::array<char, 65536> buffer;
    for (std::uint64_t total = 0; total < kReadLimit;) {
        const std::int64_t n = stream.read(static_cast<void*>(buffer.data()), std::uint64_t{buffer.size()});
        if (n <= 0) return;
        total += static_cast<std::uint64_t>(n);
    }
}

void readEntry(zvk_zip::Archive& archive, std::uint64_t index) {
    try {
        const zip_stat_t info = archive.stat(index, 0);
        archive.fileComment(index, 0);
        // Encrypted entries get a password, so their decryption and checks run too.
        const bool encrypted = (info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && info.encryption_method != 0;
        auto stream = archive.open(index, 0, encrypted ? "fuzz" : "");
        readToEnd(stream);
        if ((info.valid & ZIP_STAT_NAME) != 0 && info.name != nullptr && archive.exists(info.name, 0)) {
            archive.find(info.name, 0);
        }
    } catch (const std::runtime_error&) {
        // A bad entry does not hide the ones after it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string& path = file.write(data, size);
    try {
        zvk_zip::Archive archive(path, ZIP_RDONLY);
        archive.comment(0);
        const std::int64_t count = archive.numEntries(0);
        for (std::int64_t i = 0; i < count && i < 4096; ++i) readEntry(archive, static_cast<std::uint64_t>(i));
    } catch (const std::runtime_error&) {}
    return 0;
}
