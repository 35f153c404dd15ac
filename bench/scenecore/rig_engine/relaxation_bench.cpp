// The linearized relaxation of a humanoid island (68 frames, ~200 points, ~300 constraints) from
// the poses interpolation between relaxed keys leaves: every movable point off by up to 2% of a
// bone length. Goals: one relaxed frame within 0.2 ms on one thread (2.8 µs per frame of the
// island), 16 threads at least 12 times faster than one, and no allocation in a sweep.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"
#include "scenecore/support/allocation_counter.h"
#include "scenecore/support/skeleton_island.h"

namespace {

namespace sk = vk_test::skeleton;
using rig_engine::articulated_skeleton::Equilibrate_settings;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 30 : 300;
}

// An island and its perturbed pose, restored before every relaxation without allocating.
struct Frame {
    sk::Island island;
    std::vector<Eigen::Vector3d> start;

    explicit Frame(unsigned seed) : island(sk::humanoid()) {
        sk::perturb(island, 0.02, seed);
        start = island.system.points;
    }
    void reset() {
        std::copy(start.begin(), start.end(), island.system.points.begin());
        std::copy(start.begin(), start.end(), island.system.cached_points.begin());
    }
    int relax(const Equilibrate_settings& settings) {
        reset();
        return rig_engine::linearized_relaxation(island.system, settings);
    }
};

void BM_RelaxHumanoidFrame(benchmark::State& state) {
    Frame frame(1);
    const Equilibrate_settings settings;
    long sweeps = 0;
    long calls = 0;
    for (auto _ : state) {
        sweeps += frame.relax(settings);
        ++calls;
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(frame.island.system.constraints.frames.size());
    state.counters["sweeps"] = static_cast<double>(sweeps) / static_cast<double>(calls);
    // Seconds per relaxed frame, per sweep and per frame of the island.
    const auto per = [](double count) {
        return benchmark::Counter(count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    };
    state.counters["per_relaxed_frame"] = per(static_cast<double>(calls));
    state.counters["per_sweep"] = per(static_cast<double>(sweeps));
    state.counters["per_island_frame"] = per(static_cast<double>(calls) * frames);
}
BENCHMARK(BM_RelaxHumanoidFrame)->Unit(benchmark::kMicrosecond);

// Allocations of the sweeps alone: a relaxation of many sweeps against one that makes none (the
// additional twists, solved before the sweeps, allocate their frame lists).
void BM_SweepAllocations(benchmark::State& state) {
    Frame frame(2);
    Equilibrate_settings none;
    none.max_iterations = 0;
    Equilibrate_settings many;
    many.min_iterations = 50;
    many.max_iterations = 50;
    long difference = 0;
    for (auto _ : state) {
        const long before = test_support::allocationCount();
        frame.relax(none);
        const long middle = test_support::allocationCount();
        frame.relax(many);
        const long after = test_support::allocationCount();
        difference = (after - middle) - (middle - before);
    }
    state.counters["allocations_in_50_sweeps"] = static_cast<double>(difference);
    if (difference != 0) state.SkipWithError("a sweep allocated");
}
BENCHMARK(BM_SweepAllocations)->Iterations(3);

// Frames of an animation relaxed in parallel, one island each; the argument is the thread count.
void BM_RelaxAnimation(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    tbb::global_control control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    std::vector<Frame> frames;
    frames.reserve(static_cast<std::size_t>(frameCount()));
    for (int i = 0; i < frameCount(); ++i) frames.emplace_back(static_cast<unsigned>(i + 1));
    const Equilibrate_settings settings;
    for (auto _ : state) {
        tbb::parallel_for(std::size_t{0}, frames.size(), [&](std::size_t i) { frames[i].relax(settings); });
    }
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(frames.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RelaxAnimation)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
