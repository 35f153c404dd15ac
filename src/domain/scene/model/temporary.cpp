#include "domain/scene/model/temporary.h"

#include <algorithm>
#include <utility>

#include <tbb/enumerable_thread_specific.h>

#include "domain/scene/model/detail/temporary_cache.h"

namespace domain::scene::model {

struct Temporary::Caches {
    tbb::enumerable_thread_specific<LocalCache> perThread;
};

Temporary::Temporary(Evaluate evaluate, std::uint64_t maxLRUFrames)
    : evaluate_(std::move(evaluate)),
      caches_(std::make_unique<Caches>()),
      maxLRUFrames_(std::max<std::uint64_t>(maxLRUFrames, 1)) {}

Temporary::Temporary(Temporary&& other) noexcept
    : evaluate_(std::move(other.evaluate_)),
      caches_(std::move(other.caches_)),
      version_(other.version_.load()),
      generation_(other.generation_.load()),
      maxLRUFrames_(other.maxLRUFrames_.load()) {
    other.evaluate_ = nullptr;
}

Temporary& Temporary::operator=(Temporary&& other) noexcept {
    if (this != &other) {
        Temporary taken(std::move(other));
        swap(taken);
    }
    return *this;
}

Temporary::~Temporary() {
    // The cached frames go before the function that computed them.
    caches_.reset();
}

void Temporary::swap(Temporary& other) noexcept {
    std::swap(evaluate_, other.evaluate_);
    std::swap(caches_, other.caches_);
    auto exchange = [](std::atomic<std::uint64_t>& a, std::atomic<std::uint64_t>& b) { b.store(a.exchange(b.load())); };
    exchange(version_, other.version_);
    exchange(generation_, other.generation_);
    exchange(maxLRUFrames_, other.maxLRUFrames_);
}

Data_value_view Temporary::at(std::uint64_t frame) const {
    return Data_value_view(*this, frame);
}

Temporary::LocalCache& Temporary::localCache() const {
    if (!caches_) {
        throw std::bad_function_call();
    }
    LocalCache& cache = caches_->perThread.local();
    const auto generation = generation_.load(std::memory_order_acquire);
    if (cache.generation < generation) {
        cache.drop();
        cache.generation = generation;
    }
    return cache;
}

const Data_value_storage& Temporary::eval(std::uint64_t frame) const {
    if (!evaluate_) {
        throw std::bad_function_call();
    }
    LocalCache& cache = localCache();
    const auto version = version_.load(std::memory_order_acquire);

    auto& byFrameIndex = cache.entries.get<byFrame>();
    auto& sequence = cache.entries.get<Sequence>();
    auto found = byFrameIndex.find(frame);
    if (found != byFrameIndex.end()) {
        sequence.relocate(sequence.end(), cache.entries.project<Sequence>(found));
    } else {
        found = byFrameIndex.insert(Entry{Data_value_storage{}, frame, 0}).first;
    }
    // Only the storage and the version change, neither of them a key.
    auto& entry = const_cast<Entry&>(*found);
    if (entry.version != version) {
        // Pinned while the function runs: it may read other frames here, and the entries
        // they add must not evict this one. Those reads also make this entry older than
        // theirs, so it is moved back to the recent end once filled.
        cache.filling.push_back(&entry);
        try {
            evaluate_(frame, entry.storage);
        } catch (...) {
            cache.filling.pop_back();
            // An evaluation of the same frame further out still fills this entry.
            if (!cache.isFilling(entry)) byFrameIndex.erase(byFrameIndex.iterator_to(entry));
            throw;
        }
        cache.filling.pop_back();
        sequence.relocate(sequence.end(), sequence.iterator_to(entry));
        // A frame computed while another thread invalidates keeps the version read
        // above, so it is computed again on its next use.
        entry.version = version;
    }
    cache.trim(maxLRUFrames_.load(std::memory_order_acquire));
    return entry.storage;
}

void Temporary::invalidate() {
    version_.fetch_add(1);
}

void Temporary::clear() {
    version_.fetch_add(1);
    generation_.fetch_add(1);
    if (caches_) {
        localCache();
    }
}

void Temporary::setMaxLRUFrames(std::uint64_t n) {
    maxLRUFrames_.store(std::max<std::uint64_t>(n, 1));
    if (caches_) {
        localCache().trim(maxLRUFrames_.load(std::memory_order_acquire));
    }
}

std::uint64_t Temporary::getMaxLRUFrames() const {
    return maxLRUFrames_.load(std::memory_order_acquire);
}

}  // namespace domain::scene::model
