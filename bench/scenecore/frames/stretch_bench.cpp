// Stretching the 150-joint FK rig's 1000 interpolated frames to 1500: the values between keys
// recomputed at the zoomed times, then the rig on every new frame; the stretch alone (without
// the rig) and one full evaluation of the source are timed apart for comparison.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "domain/scene/frames/stretch.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "scenecore/interpolation/fk_rig.h"

namespace {

using namespace domain::scene;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 60 : 1000;
}

struct World {
    fk_rig::Rig rig{fk_rig::Options{frameCount(), true, true, 10}};
    interpolation::Data_cluster clusters;
    interpolation::Relax_settings relax;
    layers::special::VelocitiesForInterpolator tangents;
    interpolation::Interpolator interpolator;

    World() {
        interpolator.reload(rig.staticValues, rig.base.layers, rig.update, rig.base.topology, clusters, relax, true);
        interpolate();
    }
    void interpolate() {
        interpolator.interpolate(rig.base.topology, rig.update, rig.staticValues, rig.base.layers, tangents,
                                 rig.base.statics, rig.frames, 1e-5f, relax, 1);
    }
    interpolation::Zoom zoom() const {
        const int n = frameCount();
        return {0, n, n + n / 2, interpolation::linear_zoom_fn, false};
    }
};

World& world() {
    static World instance;
    return instance;
}

void BM_StretchWithRig(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        auto frames = stretch(w.zoom(), w.rig.base.statics, w.rig.staticValues, w.rig.base.layers, w.rig.update,
                              w.interpolator, w.rig.frames, w.rig.base.topology, w.relax, false, true);
        benchmark::DoNotOptimize(frames.front());
    }
}
BENCHMARK(BM_StretchWithRig)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StretchValuesOnly(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        auto frames = stretch(w.zoom(), w.interpolator, w.rig.frames, w.rig.base.topology);
        benchmark::DoNotOptimize(frames.front());
    }
}
BENCHMARK(BM_StretchValuesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullEvaluationOfTheSource(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        w.interpolate();
        benchmark::DoNotOptimize(w.rig.frames.front());
    }
}
BENCHMARK(BM_FullEvaluationOfTheSource)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
