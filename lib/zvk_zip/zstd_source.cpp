#include "zvk_zip/zstd_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <zlib.h>
#include <zstd.h>

#include "zvk_zip/compression_method.h"

namespace zvk_zip {

namespace {

// Raw sizes from here on are not declared before reading, so that libzip writes ZIP64 headers
// for entries whose frame might not fit 32-bit sizes.
constexpr std::uint64_t kLargestDeclaredSize = 0xF0000000u;

}  // namespace

ZipSource ZstdSource::wrap(const Zip& zip, zip_source_t* inner, int level) {
    auto* source = new ZstdSource();
    source->level_ = level;
    source->cctx_ = ZSTD_createCCtx();
    if (source->cctx_ == nullptr) {
        delete source;
        throw std::runtime_error("Zstandard compression context could not be created");
    }
    source->in_.resize(ZSTD_CStreamInSize());
    source->out_.resize(ZSTD_CStreamOutSize());
    source->mtime_ = std::time(nullptr);
    zip_error_init(&source->error_);
    zip_source_t* handle = zip_source_function(zip.handle, &ZstdSource::callback, source);
    if (handle == nullptr) {
        delete source;
        throw std::runtime_error(zip_strerror(zip.handle));
    }
    zip_source_keep(inner);
    source->inner_ = inner;
    return ZipSource{handle};
}

ZstdSource::~ZstdSource() {
    if (inner_ != nullptr) {
        zip_source_free(inner_);
    }
    if (cctx_ != nullptr) {
        ZSTD_freeCCtx(cctx_);
    }
    zip_error_fini(&error_);
}

zip_int64_t ZstdSource::callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<ZstdSource*>(state);
    if (command == ZIP_SOURCE_FREE) {
        delete source;
        return 0;
    }
    return source->handle(data, length, command);
}

zip_int64_t ZstdSource::failWith(int code, int systemCode) {
    zip_error_set(&error_, code, systemCode);
    return -1;
}

zip_int64_t ZstdSource::failFromInner() {
    const zip_error_t* error = zip_source_error(inner_);
    return failWith(zip_error_code_zip(error), zip_error_code_system(error));
}

zip_int64_t ZstdSource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            return zip_source_close(inner_) < 0 ? failFromInner() : 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            return st == nullptr ? -1 : stat(st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS);
        default:
            return failWith(ZIP_ER_OPNOTSUPP, 0);
    }
}

zip_int64_t ZstdSource::open() {
    if (zip_source_open(inner_) < 0) {
        return failFromInner();
    }
    if (ZSTD_isError(ZSTD_CCtx_reset(cctx_, ZSTD_reset_session_only)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(cctx_, ZSTD_c_compressionLevel, level_))) {
        zip_source_close(inner_);
        return failWith(ZIP_ER_INTERNAL, 0);
    }
    inPos_ = inSize_ = outPos_ = outSize_ = 0;
    innerEnded_ = finished_ = false;
    rawSize_ = compressedSize_ = 0;
    crc_ = 0;
    return 0;
}

zip_int64_t ZstdSource::read(char* data, std::uint64_t length) {
    std::uint64_t produced = 0;
    while (produced < length) {
        if (outPos_ < outSize_) {
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length - produced, outSize_ - outPos_));
            std::memcpy(data + produced, out_.data() + outPos_, count);
            outPos_ += count;
            produced += count;
            continue;
        }
        if (finished_) {
            break;
        }
        if (!innerEnded_ && inPos_ == inSize_) {
            const zip_int64_t n = zip_source_read(inner_, in_.data(), in_.size());
            if (n < 0) {
                return failFromInner();
            }
            innerEnded_ = n == 0;
            inPos_ = 0;
            inSize_ = static_cast<std::size_t>(n);
            crc_ = static_cast<std::uint32_t>(crc32_z(crc_, reinterpret_cast<const Bytef*>(in_.data()), inSize_));
            rawSize_ += inSize_;
        }
        ZSTD_inBuffer in{in_.data(), inSize_, inPos_};
        ZSTD_outBuffer out{out_.data(), out_.size(), 0};
        const std::size_t remaining =
            ZSTD_compressStream2(cctx_, &out, &in, innerEnded_ ? ZSTD_e_end : ZSTD_e_continue);
        if (ZSTD_isError(remaining)) {
            return failWith(ZIP_ER_INTERNAL, 0);
        }
        inPos_ = in.pos;
        outPos_ = 0;
        outSize_ = out.pos;
        compressedSize_ += out.pos;
        finished_ = innerEnded_ && remaining == 0;
    }
    return static_cast<zip_int64_t>(produced);
}

zip_int64_t ZstdSource::stat(zip_stat_t* st) {
    zip_stat_t inner;
    if (zip_source_stat(inner_, &inner) < 0) {
        return failFromInner();
    }
    zip_stat_init(st);
    st->mtime = (inner.valid & ZIP_STAT_MTIME) != 0 ? inner.mtime : mtime_;
    st->comp_method = static_cast<zip_uint16_t>(CompressionMethod::Zstd);
    st->valid |= ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
    if (finished_) {
        // Asked again after libzip has read everything: what the directory records.
        st->size = rawSize_;
        st->comp_size = compressedSize_;
        st->crc = crc_;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
    } else if ((inner.valid & ZIP_STAT_SIZE) != 0 && inner.size < kLargestDeclaredSize) {
        st->size = inner.size;
        st->valid |= ZIP_STAT_SIZE;
    }
    return sizeof(zip_stat_t);
}

}  // namespace zvk_zip
