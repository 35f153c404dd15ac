#include "domain/scene/assets/dna_kit/reader.h"

#include <algorithm>
#include <cstring>

namespace domain::scene::assets::dna_kit {

std::size_t MemoryStream::read(std::byte* destination, std::size_t size) {
    const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - position_);
    if (count > 0) std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

void MemoryStream::seek(std::uint64_t position) {
    position_ = std::min<std::uint64_t>(position, bytes_.size());
}

Reader* Reader::create(MemoryStream* stream) {
    return stream ? new Reader(stream) : nullptr;
}

void Reader::destroy(Reader* reader) {
    delete reader;
}

void Reader::read() {
    const std::size_t size = stream_->size() - stream_->tell();
    std::vector<std::byte> bytes(size);
    stream_->read(bytes.data(), size);
    Definition definition;
    ok_ = parse(bytes.data(), bytes.size(), definition);
    definition_ = ok_ ? std::move(definition) : Definition{};
}

}  // namespace domain::scene::assets::dna_kit
