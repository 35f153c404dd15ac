#include "zvk_zip/entry_reader.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <zlib.h>
#include <zstd.h>

#include "zvk_zip/error_text.h"

namespace zvk_zip {

namespace {

// Frames with larger windows are refused, which bounds the decoder's memory (our own frames use far less).
constexpr int kMaxWindowLog = 27;

}  // namespace

EntryReader::EntryReader(ZipFile file) : file_(std::move(file)) {
    if (file_.zstdFrames) {
        dctx_ = ZSTD_createDCtx();
        if (dctx_ == nullptr || ZSTD_isError(ZSTD_DCtx_setParameter(dctx_, ZSTD_d_windowLogMax, kMaxWindowLog))) {
            fail(ZIP_ER_MEMORY, "cannot create the Zstandard decoder");
            return;
        }
        input_.resize(ZSTD_DStreamInSize());
    }
}

EntryReader::~EntryReader() {
    if (dctx_ != nullptr) {
        ZSTD_freeDCtx(dctx_);
    }
    if (file_.handle != nullptr) {
        zip_fclose(file_.handle);
    }
}

std::int64_t EntryReader::fail(int zipErrorCode, const std::string& reason) {
    if (!failed_) {
        failed_ = true;
        error_ = detail::composeError(detail::zipErrorText(zipErrorCode), "read()",
                                      fmt::format("entry: {}: {}", file_.name, reason));
    }
    return -1;
}

std::int64_t EntryReader::failFromLibzip() {
    if (!failed_) {
        failed_ = true;
        error_ = detail::composeError(zip_error_strerror(zip_file_get_error(file_.handle)), "read()",
                                      fmt::format("entry: {}", file_.name));
    }
    return -1;
}

std::int64_t EntryReader::read(void* data, std::uint64_t length) noexcept {
    try {
        if (failed_) {
            return -1;
        }
        if (done_ || length == 0) {
            return 0;
        }
        if (file_.bounded) {
            length = std::min(length, file_.size - produced_);
        }
        if (length == 0) {
            if (!checkEnd()) {
                return -1;
            }
            done_ = true;
            return 0;
        }
        const std::int64_t count = fill(static_cast<char*>(data), length);
        if (count < 0) {
            return -1;
        }
        produced_ += static_cast<std::uint64_t>(count);
        if (file_.checkCrc) {
            // zlib's crc32_z takes the length as size_t, so large reads need no chunking.
            crc_ = static_cast<std::uint32_t>(
                crc32_z(crc_, static_cast<const Bytef*>(data), static_cast<std::size_t>(count)));
        }
        // Checked as soon as the last byte arrives, so that a caller reading exactly the declared
        // size learns of a bad entry without another read.
        if (static_cast<std::uint64_t>(count) < length || (file_.bounded && produced_ == file_.size)) {
            if (!checkEnd()) {
                return -1;
            }
            done_ = true;
        }
        return count;
    } catch (const std::exception& e) {
        return fail(ZIP_ER_INTERNAL, e.what());
    }
}

std::int64_t EntryReader::fill(char* data, std::uint64_t length) {
    std::uint64_t total = 0;
    while (total < length) {
        std::int64_t count = 0;
        bool ended = false;
        if (dctx_ != nullptr) {
            count = fillZstd(data + total, length - total, ended);
        } else {
            count = zip_fread(file_.handle, data + total, length - total);
            if (count < 0) {
                return failFromLibzip();
            }
            ended = count == 0;
        }
        if (count < 0) {
            return -1;
        }
        total += static_cast<std::uint64_t>(count);
        if (ended) {
            break;
        }
    }
    return static_cast<std::int64_t>(total);
}

bool EntryReader::refillInput() {
    const zip_int64_t count = zip_fread(file_.handle, input_.data(), input_.size());
    if (count < 0) {
        failFromLibzip();
        return false;
    }
    inputPos_ = 0;
    inputSize_ = static_cast<std::size_t>(count);
    inputEnded_ = count == 0;
    return true;
}

std::int64_t EntryReader::fillZstd(char* data, std::uint64_t length, bool& ended) {
    ZSTD_outBuffer out{data, static_cast<std::size_t>(length), 0};
    while (out.pos < out.size) {
        if (inputPos_ == inputSize_ && !inputEnded_ && !refillInput()) {
            return -1;
        }
        ZSTD_inBuffer in{input_.data(), inputSize_, inputPos_};
        const std::size_t before = out.pos;
        const std::size_t inBefore = in.pos;
        const std::size_t hint = ZSTD_decompressStream(dctx_, &out, &in);
        inputPos_ = in.pos;
        if (ZSTD_isError(hint)) {
            return fail(ZIP_ER_COMPRESSED_DATA, fmt::format("Zstandard: {}", ZSTD_getErrorName(hint)));
        }
        if (in.pos == inBefore && out.pos == before && inputEnded_ && inputPos_ == inputSize_) {
            // No input left and nothing more comes out. (This call's hint does not count: after a
            // complete frame, the decoder already waits for the next frame's header.)
            if (lastHint_ != 0) {
                return fail(ZIP_ER_COMPRESSED_DATA, "the compressed data ends inside a Zstandard frame");
            }
            ended = true;
            break;
        }
        lastHint_ = hint;
    }
    return static_cast<std::int64_t>(out.pos);
}

bool EntryReader::checkEnd() {
    if (file_.bounded && produced_ != file_.size) {
        fail(ZIP_ER_INCONS,
             fmt::format("the data ends after {} bytes, the declared size is {} bytes", produced_, file_.size));
        return false;
    }
    // The data must also end here: probe one byte further.
    char probe = 0;
    bool ended = false;
    if (dctx_ != nullptr) {
        while (!ended) {
            const std::int64_t count = fillZstd(&probe, 1, ended);
            if (count < 0) {
                return false;
            }
            if (count > 0) {
                fail(ZIP_ER_INCONS, fmt::format("the data is longer than the declared size of {} bytes", file_.size));
                return false;
            }
        }
    } else if (file_.bounded) {
        const zip_int64_t count = zip_fread(file_.handle, &probe, 1);
        if (count < 0) {
            failFromLibzip();
            return false;
        }
        if (count > 0) {
            fail(ZIP_ER_INCONS, fmt::format("the data is longer than the declared size of {} bytes", file_.size));
            return false;
        }
    }
    if (file_.checkCrc && crc_ != file_.crc) {
        fail(ZIP_ER_CRC, fmt::format("CRC-32 {:08x} of the data differs from the declared {:08x}", crc_, file_.crc));
        return false;
    }
    return true;
}

}  // namespace zvk_zip
