#include "zvk_zip/entry_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace zvk_zip {

ZipSource EntrySource::fromMemory(const Zip& zip, std::string memory, std::optional<Compressed> compressed) {
    auto* source = new EntrySource();
    source->size_ = memory.size();
    source->memory_ = std::move(memory);
    source->compressed_ = compressed;
    return make(zip, source);
}

ZipSource EntrySource::fromFile(const Zip& zip, std::filesystem::path path, std::uint64_t size,
                                std::optional<Compressed> compressed) {
    auto* source = new EntrySource();
    source->path_ = std::move(path);
    source->inFile_ = true;
    source->size_ = size;
    source->compressed_ = compressed;
    return make(zip, source);
}

ZipSource EntrySource::make(const Zip& zip, EntrySource* source) {
    source->mtime_ = std::time(nullptr);
    zip_error_init(&source->error_);
    zip_source_t* handle = zip_source_function(zip.handle, &EntrySource::callback, source);
    if (handle == nullptr) {
        zip_error_fini(&source->error_);
        delete source;
        throw std::runtime_error(zip_strerror(zip.handle));
    }
    return ZipSource{handle};
}

zip_int64_t EntrySource::callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<EntrySource*>(state);
    if (command == ZIP_SOURCE_FREE) {
        if (source->file_ != nullptr) {
            std::fclose(source->file_);
        }
        zip_error_fini(&source->error_);
        delete source;
        return 0;
    }
    return source->handle(data, length, command);
}

zip_int64_t EntrySource::failWith(int code, int systemCode) {
    zip_error_set(&error_, code, systemCode);
    return -1;
}

zip_int64_t EntrySource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            position_ = 0;
            if (inFile_) {
                if (file_ != nullptr) {
                    std::fclose(file_);
                }
                file_ = std::fopen(path_.c_str(), "rb");
                if (file_ == nullptr) {
                    return failWith(ZIP_ER_OPEN, errno);
                }
            }
            return 0;
        case ZIP_SOURCE_READ: {
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - position_));
            if (count == 0) {
                return 0;
            }
            if (inFile_) {
                if (std::fread(data, 1, count, file_) != count) {
                    // A spill file shorter than what was written to it is a read error, never a short entry.
                    return failWith(ZIP_ER_READ, std::ferror(file_) != 0 ? errno : EIO);
                }
            } else {
                std::memcpy(data, memory_.data() + position_, count);
            }
            position_ += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            if (file_ != nullptr) {
                std::fclose(file_);
                file_ = nullptr;
            }
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (st == nullptr) {
                return -1;
            }
            zip_stat_init(st);
            st->mtime = mtime_;
            st->valid |= ZIP_STAT_MTIME;
            if (compressed_) {
                st->size = compressed_->rawSize;
                st->comp_size = size_;
                st->comp_method = static_cast<zip_uint16_t>(compressed_->method);
                st->crc = compressed_->crc;
                st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            } else {
                st->size = size_;
                st->valid |= ZIP_STAT_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_SUPPORTS);
        default:
            return failWith(ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace zvk_zip
