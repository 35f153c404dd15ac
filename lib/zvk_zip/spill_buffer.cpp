#include "zvk_zip/spill_buffer.h"

#include <cstring>

#include <zlib.h>
#include <zstd.h>

#include "zvk_zip/zstd_support.h"

namespace zvk_zip {

SpillBuffer::SpillBuffer(std::filesystem::path path, std::vector<std::filesystem::path>& spillFiles, bool compress)
    : path_(std::move(path)), spillFiles_(spillFiles), putArea_(kPutArea) {
    setp(putArea_.data(), putArea_.data() + putArea_.size());
    if (compress) {
        cctx_ = ZSTD_createCCtx();
        if (cctx_ == nullptr ||
            ZSTD_isError(ZSTD_CCtx_setParameter(cctx_, ZSTD_c_compressionLevel, detail::kZstdLevel))) {
            failed_ = true;
        }
        compressed_.resize(ZSTD_CStreamOutSize());
    }
}

SpillBuffer::~SpillBuffer() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (cctx_ != nullptr) {
        ZSTD_freeCCtx(cctx_);
    }
}

SpillBuffer::int_type SpillBuffer::overflow(int_type c) {
    if (!flushPutArea()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize SpillBuffer::xsputn(const char_type* s, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return count;
    }
    if (!flushPutArea()) {
        return 0;
    }
    if (size >= putArea_.size()) {
        return store(s, size) ? count : 0;
    }
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(size));
    return count;
}

int SpillBuffer::sync() {
    return flushPutArea() ? 0 : -1;
}

bool SpillBuffer::flushPutArea() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    setp(putArea_.data(), putArea_.data() + putArea_.size());
    return size == 0 ? !failed_ : store(putArea_.data(), size);
}

bool SpillBuffer::store(const char* data, std::size_t size) {
    if (failed_) {
        return false;
    }
    rawSize_ += size;
    if (file_ == nullptr && rawSize_ > kMemoryLimit && !spill()) {
        return false;
    }
    if (cctx_ == nullptr) {
        return emit(data, size);
    }
    crc_ = static_cast<std::uint32_t>(crc32_z(crc_, reinterpret_cast<const Bytef*>(data), size));
    return compress(data, size, false);
}

bool SpillBuffer::compress(const char* data, std::size_t size, bool end) {
    ZSTD_inBuffer in{data, size, 0};
    const ZSTD_EndDirective mode = end ? ZSTD_e_end : ZSTD_e_continue;
    for (;;) {
        ZSTD_outBuffer out{compressed_.data(), compressed_.size(), 0};
        const std::size_t remaining = ZSTD_compressStream2(cctx_, &out, &in, mode);
        if (ZSTD_isError(remaining) || !emit(compressed_.data(), out.pos)) {
            failed_ = true;
            return false;
        }
        if (end ? remaining == 0 : in.pos == in.size) {
            return true;
        }
    }
}

bool SpillBuffer::spill() {
    // The list learns the path before the file exists, so that no failure path can leave it behind.
    spillFiles_.push_back(path_);
    // "x": never take over a file that happens to have this name.
    file_ = std::fopen(path_.c_str(), "wbx");
    if (file_ == nullptr) {
        spillFiles_.pop_back();
        failed_ = true;
        return false;
    }
    const bool written = memory_.empty() || std::fwrite(memory_.data(), 1, memory_.size(), file_) == memory_.size();
    std::string().swap(memory_);
    if (!written) {
        failed_ = true;
    }
    return written;
}

bool SpillBuffer::emit(const char* data, std::size_t size) {
    if (size == 0) {
        return true;
    }
    storedSize_ += size;
    if (file_ == nullptr) {
        memory_.append(data, size);
        return true;
    }
    if (std::fwrite(data, 1, size, file_) != size) {
        failed_ = true;
        return false;
    }
    return true;
}

bool SpillBuffer::finish() {
    bool ok = flushPutArea();
    if (ok && cctx_ != nullptr) {
        ok = compress(nullptr, 0, true);
    }
    if (file_ != nullptr) {
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        spilledClosed_ = true;
    }
    return ok && !failed_;
}

}  // namespace zvk_zip
