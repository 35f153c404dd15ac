// The evaluation-order sort against the rig pass it orders: a 150-joint forward-kinematics
// rig (150 functions, 450 data) over 1000 frames. The sort should cost at most twice one pass
// of the functions in a fixed order on one thread, and run at least 8 times faster on 16.

#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include "rig_engine/inter_graph.h"

namespace {

constexpr int kJoints = 150;
constexpr int kData = 3 * kJoints;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 50 : 1000;
}

// Joint j reads its local rotation (data 3j), its offset (3j + 1) and its parent's world
// transform (3·parent + 2), and writes its own world transform (3j + 2). Parents form a tree
// of chains of ten joints.
struct Rig {
    std::vector<std::vector<int>> inputs;
    std::vector<std::vector<int>> outputs;
    rig_engine::adjacent<int> rigOutputs;
    rig_engine::adjacent<int> dataReaders;
    std::vector<int> order;

    Rig() {
        std::vector<std::vector<int>> readers(kData);
        for (int j = 0; j < kJoints; ++j) {
            std::vector<int> in{3 * j, 3 * j + 1};
            if (j > 0) in.push_back(3 * (j % 10 == 0 ? j - 10 : j - 1) + 2);
            for (int d : in) readers[static_cast<std::size_t>(d)].push_back(j);
            inputs.push_back(in);
            outputs.push_back({3 * j + 2});
            order.push_back(j);
        }
        rigOutputs = rig_engine::make_adjacent(outputs);
        dataReaders = rig_engine::make_adjacent(readers);
    }
};

const Rig& rig() {
    static const Rig instance;
    return instance;
}

// One pass of the functions in a fixed order: each reads its inputs and writes a value.
void BM_RigPassFixedOrder(benchmark::State& state) {
    const int frames = frameCount();
    std::vector<float> values(static_cast<std::size_t>(frames) * kData, 0.5f);
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            float* frame = values.data() + static_cast<std::size_t>(f) * kData;
            for (int j : rig().order) {
                float sum = 0;
                for (int d : rig().inputs[static_cast<std::size_t>(j)]) sum += frame[d];
                frame[rig().outputs[static_cast<std::size_t>(j)][0]] = std::sin(sum);
            }
        }
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_RigPassFixedOrder)->Unit(benchmark::kMillisecond);

// The sort of every frame; keys every tenth frame feed inter-frame nodes of the local
// rotations when range(1) is set.
void BM_InterGraphSort(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    const int frames = frameCount();
    const bool interpolated = state.range(1) != 0;
    std::vector<rig_engine::Frame_mask> masks(static_cast<std::size_t>(frames), rig_engine::Frame_mask(kData, true));
    for (auto& mask : masks) {
        for (int j = 0; j < kJoints; ++j) mask[static_cast<std::size_t>(3 * j + 2)] = false;
    }
    std::vector<rig_engine::Inter_frame_node> inter;
    if (interpolated) {
        for (int j = 0; j < kJoints; ++j) {
            for (int key = 0; key + 10 < frames; key += 10) {
                rig_engine::Inter_frame_node node{3 * j, {key, key + 10}, {}};
                for (int f = key + 1; f < key + 10; ++f) node.write_frames.push_back(f);
                inter.push_back(node);
            }
        }
    }
    std::vector<const rig_engine::Frame_mask*> maskPointers;
    for (const auto& mask : masks) maskPointers.push_back(&mask);
    const auto roots = rig_engine::make_animation_roots(maskPointers, inter, [](int x) { return x; });
    const std::vector<const std::vector<int>*> active(static_cast<std::size_t>(frames), &rig().order);
    for (auto _ : state) {
        auto levels = rig_engine::inter_graph_topological_sort(
            roots, active, inter, rig().rigOutputs, rig().dataReaders, [](int x) { return x; }, false);
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_InterGraphSort)
    ->ArgNames({"threads", "interpolated"})
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({1, 1})
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
