#include "zvk_zip/sources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zvk_zip::source {

SourceFactory buffer(std::string text) {
    return [text = std::move(text)](const Zip& zip) {
        // libzip frees the block with free() when it is done with the source.
        void* block = std::malloc(text.empty() ? 1 : text.size());
        if (block == nullptr) {
            throw std::runtime_error(std::strerror(errno));
        }
        std::memcpy(block, text.data(), text.size());
        zip_source_t* handle = zip_source_buffer(zip.handle, block, text.size(), 1);
        if (handle == nullptr) {
            std::free(block);
            throw std::runtime_error(zip_strerror(zip.handle));
        }
        return ZipSource{handle};
    };
}

SourceFactory file(std::filesystem::path path, std::uint64_t start, std::int64_t length) {
    return [path = std::move(path), start, length](const Zip& zip) {
        zip_source_t* handle = zip_source_file(zip.handle, path.c_str(), start, length);
        if (handle == nullptr) {
            throw std::runtime_error(zip_strerror(zip.handle));
        }
        return ZipSource{handle};
    };
}

}  // namespace zvk_zip::source
