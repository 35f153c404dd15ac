#include "domain/scene/model/temporary.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/model/detail/temporary_cache.h"

namespace {

using namespace domain::scene::model;

// Counts evaluations per frame and writes the frame number into the int vector.
struct CountingEvaluation {
    std::shared_ptr<std::map<std::uint64_t, int>> calls = std::make_shared<std::map<std::uint64_t, int>>();
    Temporary::Evaluate function() {
        return [calls = calls](std::uint64_t frame, Data_value_storage& storage) {
            ++(*calls)[frame];
            values<int>(storage).assign(1, static_cast<int>(frame));
        };
    }
};

TEST(TemporaryTest, SizeZeroKeepsOneFrame) {
    CountingEvaluation counting;
    Temporary temporary(counting.function(), 0);
    EXPECT_EQ(temporary.getMaxLRUFrames(), 1u);
    temporary.eval(1);
    temporary.eval(2);
    temporary.eval(1);
    EXPECT_EQ((*counting.calls)[1], 2);
    EXPECT_EQ(temporary.localCache().entries.size(), 1u);
}

TEST(TemporaryTest, InvalidateRecomputesInTheSameStorage) {
    CountingEvaluation counting;
    Temporary temporary(counting.function(), 4);
    const Data_value_storage* first = &temporary.eval(3);
    EXPECT_EQ(&temporary.eval(3), first);
    EXPECT_EQ((*counting.calls)[3], 1);
    temporary.invalidate();
    EXPECT_EQ(&temporary.eval(3), first);
    EXPECT_EQ((*counting.calls)[3], 2);
    EXPECT_EQ(values<int>(*first).at(0), 3);
}

TEST(TemporaryTest, LeastRecentlyUsedFrameIsEvicted) {
    CountingEvaluation counting;
    Temporary temporary(counting.function(), 2);
    for (std::uint64_t frame : {1, 2, 1, 3}) {
        temporary.eval(frame);
    }
    const auto& byFrame = temporary.localCache().entries.get<Temporary::byFrame>();
    EXPECT_EQ(byFrame.count(2), 0u);
    EXPECT_EQ(byFrame.count(1), 1u);
    temporary.eval(1);
    EXPECT_EQ((*counting.calls)[1], 1);
}

TEST(TemporaryTest, ClearOnOneThreadDropsTheCachesOfOthers) {
    CountingEvaluation counting;
    Temporary temporary(counting.function(), 4);
    // The worker must come back to its own cache after the clear, so it waits for it.
    std::atomic<int> step{0};
    std::thread worker([&] {
        temporary.eval(6);
        step = 1;
        while (step != 2) std::this_thread::yield();
        temporary.eval(6);
    });
    while (step != 1) std::this_thread::yield();
    EXPECT_EQ((*counting.calls)[6], 1);
    temporary.eval(6);
    temporary.clear();
    EXPECT_TRUE(temporary.localCache().entries.empty());
    step = 2;
    worker.join();
    EXPECT_EQ((*counting.calls)[6], 3);
}

TEST(TemporaryTest, MaxFramesNeverBelowOne) {
    CountingEvaluation counting;
    Temporary temporary(counting.function(), 16);
    for (std::uint64_t frame = 0; frame < 8; ++frame) temporary.eval(frame);
    temporary.setMaxLRUFrames(5);
    EXPECT_EQ(temporary.localCache().entries.size(), 5u);
    temporary.setMaxLRUFrames(0);
    EXPECT_EQ(temporary.getMaxLRUFrames(), 1u);
    EXPECT_EQ(temporary.localCache().entries.size(), 1u);
    EXPECT_EQ(temporary.localCache().entries.get<Temporary::byFrame>().count(7), 1u);
}

TEST(TemporaryTest, FailedEvaluationLeavesNoEntry) {
    int calls = 0;
    Temporary temporary(
        [&](std::uint64_t frame, Data_value_storage&) {
            ++calls;
            if (frame == 7) throw std::runtime_error("no frame 7");
        },
        4);
    EXPECT_THROW(temporary.eval(7), std::runtime_error);
    EXPECT_TRUE(temporary.localCache().entries.empty());
    EXPECT_THROW(temporary.eval(7), std::runtime_error);
    EXPECT_EQ(calls, 2);
}

// Frame f holds 0 + 1 + ... + f, read from frame f - 1 of the same Temporary while f is
// being filled: each nested read adds an entry that would evict the one being filled.
TEST(TemporaryTest, NestedReadsNeverEvictTheFrameBeingFilled) {
    struct Case {
        std::uint64_t maxFrames;
        std::uint64_t top;
        bool clearInside;  // the innermost evaluation also clears this thread's cache
    };
    for (const Case c : {Case{1, 1, false}, Case{1, 4, false}, Case{2, 5, false}, Case{3, 2, false}, Case{1, 3, true},
                         Case{4, 3, true}}) {
        std::map<std::uint64_t, int> calls;
        Temporary* self = nullptr;
        Temporary temporary(
            [&](std::uint64_t frame, Data_value_storage& storage) {
                ++calls[frame];
                int sum = static_cast<int>(frame);
                if (frame > 0) {
                    sum += values<int>(self->eval(frame - 1)).at(0);
                } else if (c.clearInside) {
                    self->clear();
                }
                values<int>(storage).assign(1, sum);
            },
            c.maxFrames);
        self = &temporary;
        const int expected = static_cast<int>(c.top * (c.top + 1) / 2);
        EXPECT_EQ(values<int>(temporary.eval(c.top)).at(0), expected) << c.maxFrames << " " << c.top;
        const auto& entries = temporary.localCache().entries;
        EXPECT_EQ(entries.size(), std::min(c.maxFrames, c.top + 1));
        // The filled frame is the most recent entry and is read again without a computation,
        // unless the clear inside made it stale.
        EXPECT_EQ(entries.get<Temporary::Sequence>().back().frame, c.top);
        EXPECT_EQ(values<int>(temporary.eval(c.top)).at(0), expected);
        EXPECT_EQ(calls[c.top], c.clearInside ? 2 : 1) << c.maxFrames << " " << c.top;
    }
}

TEST(TemporaryTest, MovedFromHasNoFunction) {
    CountingEvaluation counting;
    Temporary source(counting.function(), 3);
    source.invalidate();
    Temporary target(std::move(source));
    EXPECT_THROW(source.eval(0), std::bad_function_call);
    EXPECT_EQ(target.getMaxLRUFrames(), 3u);
    EXPECT_EQ(values<int>(target.at(4).get()).at(0), 4);

    Temporary other([](std::uint64_t, Data_value_storage& storage) { values<int>(storage).assign(1, -1); }, 2);
    other.swap(target);
    EXPECT_EQ(values<int>(other.eval(9)).at(0), 9);
    EXPECT_EQ(values<int>(target.eval(9)).at(0), -1);
    EXPECT_EQ(target.getMaxLRUFrames(), 2u);
}

// Sixteen readers evaluate frames while a writer changes what the frames depend on and
// invalidates or clears. Every value a reader sees must be whole (all slots from one
// evaluation of its own frame) and not older than the last change published before the
// read began.
TEST(TemporaryConcurrencyTest, ReadersNeverSeeStaleOrTornFrames) {
    constexpr int kSlots = 64;
    constexpr int kFrames = 24;
    constexpr int kReaders = 16;
    constexpr std::uint64_t kChanges = 400;
    std::atomic<std::uint64_t> sceneState{0};
    std::atomic<std::uint64_t> published{0};
    std::atomic<bool> done{false};
    std::atomic<int> evaluations{0};

    Temporary temporary(
        [&](std::uint64_t frame, Data_value_storage& storage) {
            ++evaluations;
            const auto state = sceneState.load(std::memory_order_acquire);
            auto& slots = values<int>(storage);
            slots.resize(kSlots);
            for (auto& slot : slots) {
                slot = static_cast<int>(state * 1000 + frame);
            }
        },
        8);

    std::atomic<int> torn{0};
    std::atomic<int> stale{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            std::minstd_rand random(static_cast<unsigned>(r + 1));
            while (!done.load(std::memory_order_acquire)) {
                const auto floor = published.load(std::memory_order_acquire);
                const auto frame = static_cast<std::uint64_t>(random() % kFrames);
                const auto& slots = values<int>(temporary.eval(frame));
                const int first = slots.front();
                for (int slot : slots) {
                    if (slot != first) {
                        ++torn;
                        break;
                    }
                }
                if (static_cast<std::uint64_t>(first % 1000) != frame) ++torn;
                if (static_cast<std::uint64_t>(first / 1000) < floor) ++stale;
                ++reads;
            }
        });
    }
    for (std::uint64_t change = 1; change <= kChanges; ++change) {
        sceneState.store(change, std::memory_order_release);
        if (change % 10 == 0) {
            temporary.clear();
        } else {
            temporary.invalidate();
        }
        if (change % 50 == 0) {
            temporary.setMaxLRUFrames(change % 100 == 0 ? 2 : 8);
        }
        published.store(change, std::memory_order_release);
        // Let the readers get through a few frames before the next change.
        const long target = reads.load() + 4 * kReaders;
        while (reads.load() < target) std::this_thread::yield();
    }
    done = true;
    for (auto& reader : readers) reader.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(stale.load(), 0);
    EXPECT_GT(reads.load(), kReaders);
    // Caching worked: far fewer evaluations than reads.
    EXPECT_LT(evaluations.load(), reads.load());
}

}  // namespace
