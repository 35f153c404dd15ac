#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "domain/scene/model/temporary.h"

namespace {

using namespace domain::scene::model;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

constexpr std::uint64_t kCacheFrames = 16;

// A frame of 64 floats and 16 rotations' worth of vectors: the size of a small rig's
// temporary values, filled from the frame number.
void evaluate(std::uint64_t frame, Data_value_storage& storage) {
    auto& floats = values<float>(storage);
    floats.assign(64, static_cast<float>(frame));
    auto& vectors = values<Eigen::Vector3f>(storage);
    vectors.assign(16, Eigen::Vector3f::Constant(static_cast<float>(frame)));
}

Temporary& shared() {
    static Temporary temporary(evaluate, kCacheFrames);
    return temporary;
}

// Every thread reads frames its cache holds: one hash lookup and a move to the back.
void BM_TemporaryHit(benchmark::State& state) {
    Temporary& temporary = shared();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&temporary.eval(frame));
        frame = (frame + 1) % kCacheFrames;
    }
    state.SetItemsProcessed(state.iterations());
}

// Every thread walks more frames than its cache holds, so every read evaluates and
// evicts the least recently used frame.
void BM_TemporaryMiss(benchmark::State& state) {
    Temporary& temporary = shared();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&temporary.eval(frame));
        frame = (frame + 1) % (4 * kCacheFrames);
    }
    state.SetItemsProcessed(state.iterations());
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Threads(1)->Threads(16)->UseRealTime();
    if (smoke()) {
        benchmark->Iterations(1000);
    }
}

BENCHMARK(BM_TemporaryHit)->Apply(configure);
BENCHMARK(BM_TemporaryMiss)->Apply(configure);

}  // namespace
