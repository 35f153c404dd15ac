#include "zvk_zip/archive_file_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "zvk_zip/entry_reader.h"

namespace zvk_zip {

namespace {

// Largest single read straight into the caller's memory.
constexpr std::uint64_t kMaxDirectChunk = std::uint64_t{1} << 30;

}  // namespace

ArchiveFileStream::ArchiveFileBuf::ArchiveFileBuf(ZipFile file)
    : reader_(std::make_unique<EntryReader>(std::move(file))) {
    setg(getArea_.data(), getArea_.data(), getArea_.data());
}

ArchiveFileStream::ArchiveFileBuf::~ArchiveFileBuf() = default;

std::int64_t ArchiveFileStream::ArchiveFileBuf::readDirect(void* data, std::uint64_t length) noexcept {
    return reader_->read(data, length);
}

const std::string& ArchiveFileStream::ArchiveFileBuf::error() const noexcept {
    return reader_->error();
}

ArchiveFileStream::ArchiveFileBuf::int_type ArchiveFileStream::ArchiveFileBuf::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::int64_t count = reader_->read(getArea_.data(), getArea_.size());
    if (count < 0) {
        // The istream turns this into its bad state (and rethrows it while badbit is in exceptions()).
        throw std::runtime_error(reader_->error());
    }
    if (count == 0) {
        return traits_type::eof();
    }
    setg(getArea_.data(), getArea_.data(), getArea_.data() + count);
    return traits_type::to_int_type(*gptr());
}

std::streamsize ArchiveFileStream::ArchiveFileBuf::xsgetn(char_type* s, std::streamsize count) {
    std::streamsize done = 0;
    const auto area = static_cast<std::streamsize>(getArea_.size());
    while (count - done >= area) {
        if (gptr() < egptr()) {
            const std::streamsize held = std::min<std::streamsize>(egptr() - gptr(), count - done);
            std::memcpy(s + done, gptr(), static_cast<std::size_t>(held));
            gbump(static_cast<int>(held));
            done += held;
            continue;
        }
        const auto chunk = std::min<std::uint64_t>(static_cast<std::uint64_t>(count - done), kMaxDirectChunk);
        const std::int64_t read = reader_->read(s + done, chunk);
        if (read < 0) {
            throw std::runtime_error(reader_->error());
        }
        if (read == 0) {
            return done;
        }
        done += read;
    }
    while (done < count) {
        if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) {
            break;
        }
        const std::streamsize held = std::min<std::streamsize>(egptr() - gptr(), count - done);
        std::memcpy(s + done, gptr(), static_cast<std::size_t>(held));
        gbump(static_cast<int>(held));
        done += held;
    }
    return done;
}

ArchiveFileStream::ArchiveFileStream(ZipFile file)
    : std::istream(nullptr), buf_(std::make_unique<ArchiveFileBuf>(std::move(file))) {
    rdbuf(buf_.get());
    exceptions(std::ios::badbit);
}

ArchiveFileStream::ArchiveFileStream(ArchiveFileStream&& other) noexcept
    : std::istream(std::move(other)), buf_(std::move(other.buf_)) {
    set_rdbuf(buf_.get());
}

ArchiveFileStream::~ArchiveFileStream() = default;

std::int64_t ArchiveFileStream::read(void* data, std::uint64_t length) noexcept {
    return buf_->readDirect(data, length);
}

std::string ArchiveFileStream::read(std::uint64_t length) {
    // The string grows with the bytes that arrive, never with a size taken from the archive.
    std::string text;
    std::uint64_t chunk = 65536;
    while (text.size() < length) {
        const std::size_t used = text.size();
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, length - used));
        text.resize(used + want);
        const std::int64_t count = buf_->readDirect(text.data() + used, want);
        if (count < 0) {
            throw std::runtime_error(buf_->error());
        }
        text.resize(used + static_cast<std::size_t>(count));
        if (static_cast<std::size_t>(count) < want) {
            break;
        }
        chunk = std::min<std::uint64_t>(chunk * 2, kMaxDirectChunk);
    }
    return text;
}

const std::string& ArchiveFileStream::error() const noexcept {
    static const std::string none;
    return buf_ ? buf_->error() : none;
}

}  // namespace zvk_zip
