// Per-frame evaluation of the compiled update on a 150-joint forward-kinematics rig (150
// functions, 450 data) over 1000 frames: selection, ordering and the rig pass together should
// cost at most twice running the same compiled functions in a fixed order.

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "scenecore/interpolation/fk_rig.h"

namespace {

using namespace domain::scene;
using fk_rig::kJoints;
using Mode = model::Data::Mode;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 50 : 1000;
}

// The shared rig on one object with quaternion rotations, keyed at 0, 10 and the last frame.
struct World {
    fk_rig::Rig rig{fk_rig::Options{frameCount()}};
    update_test::UpdateFixture& base = rig.base;
    interpolation::Update& update = rig.update;
    model::Animation_frames& frames = rig.frames;
    std::vector<std::byte>& staticValues = rig.staticValues;
    interpolation::Layout layout;
    std::vector<std::vector<interpolation::Cell>> cuts;
    interpolation::Data_flags flags;

    World() {
        rig.checkEveryJointRuns();
        layout = interpolation::generate_layout(base.layers, base.topology);
        for (int f = 0; f < static_cast<int>(frames.size()); ++f)
            cuts.push_back(interpolation::generate_cut(f, layout));
        flags.assign(base.topology.data().size(), false);
    }

    // Selection, ordering and the rig pass of frame f, as the interpolator runs them.
    void evaluate(int f) {
        std::vector<std::byte> temporary;
        const auto& cut = cuts[static_cast<std::size_t>(f)];
        interpolation::Setting_storage storage{f, &base.layers, &staticValues, &temporary, &cut};
        const auto active = update.select_rig(base.topology, layout, storage, flags, cut, true, false, false);
        update.apply_rig(active, base.statics, frames[static_cast<std::size_t>(f)]);
    }
};

World& world() {
    static World instance;
    return instance;
}

void BM_SelectOrderApply(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) w.evaluate(f);
        benchmark::DoNotOptimize(w.frames.front());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOrderApply)->Unit(benchmark::kMillisecond);

// The same compiled functions in the order evaluation found, without selection or ordering.
void BM_FixedOrderApply(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    std::vector<int> all(w.update.data_graph.functions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    const auto order =
        interpolation::induce(all, w.update.data_graph.writes, w.update.data_graph.reads, Mode::Animation);
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            auto& frame = w.frames[static_cast<std::size_t>(f)];
            const model::Data_value_source source{
                model::Data_value_view(w.base.statics), model::Data_value_view(frame), {}};
            const model::Data_value_sink sink{nullptr, &frame, nullptr};
            for (int function : order)
                w.update.data_graph.functions[static_cast<std::size_t>(function)](source, sink, w.update.context);
        }
        benchmark::DoNotOptimize(w.frames.front());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FixedOrderApply)->Unit(benchmark::kMillisecond);

// The two parts of the per-frame cost on top of the rig pass, apart.
void BM_SelectOnly(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            std::vector<std::byte> temporary;
            const auto& cut = w.cuts[static_cast<std::size_t>(f)];
            interpolation::Setting_storage storage{f, &w.base.layers, &w.staticValues, &temporary, &cut};
            benchmark::DoNotOptimize(
                w.update.select_rig(w.base.topology, w.layout, storage, w.flags, cut, true, false, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOnly)->Unit(benchmark::kMillisecond);

void BM_OrderOnly(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    std::vector<int> all(w.update.data_graph.functions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            benchmark::DoNotOptimize(
                interpolation::induce(all, w.update.data_graph.writes, w.update.data_graph.reads, Mode::Animation));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OrderOnly)->Unit(benchmark::kMillisecond);

// Frames evaluated in parallel, as the interpolator runs them.
void BM_SelectOrderApplyParallel(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        tbb::parallel_for(0, count, [&](int f) { w.evaluate(f); });
        benchmark::DoNotOptimize(w.frames.front());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOrderApplyParallel)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
