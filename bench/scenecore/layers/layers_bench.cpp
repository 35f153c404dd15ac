#include <chrono>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/data_value_storage.h"
#include "logger/scoped_logger.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// Full size: 100 layers, 10^4 objects with 3 Animation settings each, 200 keys and 2
// cycles per layer over 10^4 frames. Keys lie on one grid of every 50 frames, so the
// merged layer of all layers has 200 sections (its setting tables hold every object).
const int kLayers = smoke() ? 10 : 100;
const int kObjects = smoke() ? 200 : 10000;
const int kSettings = 3;
const int kKeys = smoke() ? 20 : 200;
const Frame kStep = 50;

struct Big {
    World world;
    std::vector<Guid> layerIds;
    model::Animation_frames animation;
};

Big& big() {
    static const std::unique_ptr<Big> made = [] {
        logging::ScopedLogger::enabled = false;
        auto b = std::make_unique<Big>();
        World& w = b->world;
        model::reserveObjects(w.topology, kObjects);
        model::reserveSettings(w.topology, kObjects * kSettings);
        for (int l = 0; l < kLayers; ++l) b->layerIds.push_back(w.addLayer(w.layers.root_id, {}));
        for (int o = 0; o < kObjects; ++o) {
            const ObjectId object = w.addObject("o");
            for (int s = 0; s < kSettings; ++s) w.addAnimationSetting(object);
            w.layers.layers.insertObjId(object, b->layerIds[static_cast<std::size_t>(o % kLayers)]);
        }
        for (int l = 0; l < kLayers; ++l) {
            Layer& layer = w.layer(b->layerIds[static_cast<std::size_t>(l)]);
            for (int k = 0; k < kKeys; ++k) {
                auto& section = layer.sections[static_cast<Frame>(k) * kStep];
                section.interval.interpolation = static_cast<domain::GeneralInterpolatorType>((k + l) % 5);
            }
            layer.normalizeSections(w.topology);
            // Two cycles on the grid, placed differently on each layer: one repeating to its
            // right, one repeating to its left.
            const Frame shift = static_cast<Frame>(l % 8) * kStep;
            const Frame span = static_cast<Frame>(kKeys) * kStep;
            CyclesEditor cycles(layer);
            const Frame a = span / 10 + shift, b2 = span / 2 + shift;
            cycles.createCycle(a, a + 2 * kStep - 1, false);
            cycles.changeInactiveParts(a, kNoFrame, a + 4 * kStep - 1);
            cycles.createCycle(b2, b2 + 2 * kStep - 1, false);
            cycles.changeInactiveParts(b2, b2 - 2 * kStep, kNoFrame);
        }
        Editor(w.layers).normalizeSections(w.topology);
        special::invariant(w.layers, w.topology);
        special::fit_animation_size_by_layers(w.layers, b->animation);
        return b;
    }();
    return *made;
}

// What every session that took the layers pays at its end (normalisation, invariant,
// animation fitting) against the undo snapshot of those layers it took at its start.
void BM_CheckAgainstOneCopy(benchmark::State& state) {
    Big& b = big();
    using Clock = std::chrono::steady_clock;
    Clock::duration check{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Editor(b.world.layers).normalizeSections(b.world.topology);
        special::invariant(b.world.layers, b.world.topology);
        benchmark::DoNotOptimize(special::fit_animation_size_by_layers(b.world.layers, b.animation));
        const auto t1 = Clock::now();
        const Layers snapshot = b.world.layers;
        benchmark::DoNotOptimize(&snapshot);
        const auto t2 = Clock::now();
        check += t1 - t0;
        copy += t2 - t1;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["check_ms"] = ms(check);
    state.counters["copy_ms"] = ms(copy);
    state.counters["check_per_copy"] = ms(check) / ms(copy);
}
BENCHMARK(BM_CheckAgainstOneCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The timeline's key toggle over every layer and 100 selected frames (off the key grid, so
// each toggle adds 100 keys per layer and the next removes them), against one copy of the
// same layers. Target: toggle_per_copy at most 1.
void BM_AddOrRemoveKeysAgainstOneCopy(benchmark::State& state) {
    Big& b = big();
    const index::IndicesContainer cells(b.layerIds, index::FramesIndices::fromRange(1001, 1100));
    using Clock = std::chrono::steady_clock;
    Clock::duration toggle{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Editor(b.world.layers).addOrRemoveKeys(cells);
        const auto t1 = Clock::now();
        const Layers snapshot = b.world.layers;
        benchmark::DoNotOptimize(&snapshot);
        const auto t2 = Clock::now();
        toggle += t1 - t0;
        copy += t2 - t1;
    }
    // Leave the shared layers as they were for the other benchmarks.
    if (b.world.layer(b.layerIds.front()).isKey(1001)) Editor(b.world.layers).addOrRemoveKeys(cells);
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["toggle_ms"] = ms(toggle);
    state.counters["copy_ms"] = ms(copy);
    state.counters["toggle_per_copy"] = ms(toggle) / ms(copy);
}
BENCHMARK(BM_AddOrRemoveKeysAgainstOneCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The merged layer of every layer, in an arena of state.range(0) threads.
void BM_MergedLayer(benchmark::State& state) {
    Big& b = big();
    const Viewer viewer(b.world.layers);
    tbb::task_arena arena(static_cast<int>(state.range(0)));
    std::size_t sections = 0;
    for (auto _ : state) {
        Layer merged;
        arena.execute([&] { merged = viewer.mergedLayer(b.world.topology, b.layerIds, false); });
        sections = merged.sections.size();
        // Freeing the result is the caller's, not the merge's.
        state.PauseTiming();
        merged = Layer();
        state.ResumeTiming();
    }
    state.counters["sections"] = static_cast<double>(sections);
    state.counters["frames"] = static_cast<double>(viewer.lastKeyPos() + 2);
}
BENCHMARK(BM_MergedLayer)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
