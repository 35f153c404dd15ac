#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"

namespace domain::scene::model {

// The values of Temporary data, computed per frame on demand by an evaluation function and
// kept in a small least-recently-used cache of frames per thread, so that any number of
// threads read them without locking each other.
//
// eval, at, invalidate, clear, setMaxLRUFrames and getMaxLRUFrames may run on any threads at
// once; the evaluation function then runs concurrently, each call with its own storage, and
// must only read shared state. Moving, swapping or destroying needs exclusive use.
class Temporary {
public:
    // Fills the storage of one frame (frame number, storage to fill).
    using Evaluate = std::function<void(std::uint64_t, Data_value_storage&)>;

    // One cached frame.
    struct Entry {
        Data_value_storage storage;
        std::uint64_t frame = 0;
        // The version at which storage was last computed; 0 for a new entry.
        std::uint64_t version = 0;
    };
    // Index tags of a thread's cache: by frame, and in recency order (least recent first).
    struct byFrame {};
    struct Sequence {};
    // The cache of one thread.
    class LocalCache;

    // A cache of maxLRUFrames frames per thread (0 counts as 1).
    Temporary(Evaluate evaluate, std::uint64_t maxLRUFrames);
    Temporary(Temporary&& other) noexcept;
    Temporary& operator=(Temporary&& other) noexcept;
    // Destroys every thread's cache, then the function.
    ~Temporary();
    void swap(Temporary& other) noexcept;

    // A view that reads frame through eval.
    Data_value_view at(std::uint64_t frame) const;
    // The storage of frame, computed unless the calling thread holds it at the current
    // version. The reference stays valid until this thread evicts or drops the frame.
    // Throws std::bad_function_call without a function; an exception of the function
    // leaves no entry for the frame.
    const Data_value_storage& eval(std::uint64_t frame) const;
    // Makes every cached frame of every thread stale (recomputed in place on next use).
    void invalidate();
    // Makes every thread drop its cache: the calling thread at once, others on next access.
    void clear();
    // The most frames each thread keeps (at least 1); the calling thread trims at once,
    // the others at their next eval.
    void setMaxLRUFrames(std::uint64_t n);
    std::uint64_t getMaxLRUFrames() const;
    // The calling thread's cache, synchronised with the latest clear.
    LocalCache& localCache() const;

private:
    struct Caches;

    Evaluate evaluate_;
    std::unique_ptr<Caches> caches_;
    std::atomic<std::uint64_t> version_{1};
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<std::uint64_t> maxLRUFrames_{1};
};

}  // namespace domain::scene::model
