// The additive result on the 150-joint FK rig of the interpolator benchmark (Euler rotations,
// one object per joint, keys every 10 frames over 1000 frames) with three stacked layers
// (two delta layers and an override layer, each keeping every key). Targets: one
// calcResultAnimation at most 6 times one full evaluation of the base layer on the same
// threads (counter ratio_to_base_full), and at least 8 times faster on 16 threads than on 1
// (counter speedup_16_to_1). A session changing one value is timed in full and in simple mode
// (counter ratio_full_to_simple).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"
#include "logger/scoped_logger.h"
#include "scenecore/interpolation/fk_rig.h"

namespace {

using namespace domain::scene;
using Clock = std::chrono::steady_clock;
using Manager = additive_layers::Manager;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 60 : 1000;
}

// A domain scene that holds the rig: its topology, tree, update, statics and frames come in
// through one session, which keeps the rig's own update.
std::unique_ptr<Scene> makeScene(bool stacked) {
    logging::ScopedLogger::enabled = false;
    fk_rig::Rig rig(fk_rig::Options{frameCount(), true, true, 10});
    auto scene = std::make_unique<Scene>();
    scene->inSession("Rig", [&](session::Session& s) {
        s.takeTopology() = std::move(rig.base.topology);
        s.takeLayers(true) = rig.base.layers;
        s.takeUpdate() = std::move(rig.update);
        s.takeStatics() = rig.base.statics;
        s.takeSettings() = rig.staticValues;
        s.takeAnimation(true) = rig.frames;
    });
    if (stacked) {
        auto& m = scene->getAdditiveLayersManagerNonConst();
        m.setCopyFullTracksInAddStackedLayer(true);
        m.addStackedDeltaLayer();
        m.addStackedDeltaLayer();
        m.addStackedOverrideLayer();
        m.setStackedLayerWeight(0.5f, 2);
        // Every layer turns every joint a little, so that composing changes each rotation.
        const auto& topology = scene->getTopology();
        for (int i = 0; i < 3; ++i) {
            auto& frames = *m.getStackedLayerNonConst(i).animation;
            for (std::size_t f = 0; f < frames.size(); ++f) {
                for (const auto& id : rig.rotations) {
                    auto& r = model::values<math::Rotation>(frames[f]).at(model::access::type_rank::get(id, topology));
                    r = math::Rotation(Eigen::Vector3f(r.angles() + Eigen::Vector3f(0.01f * float(i + 1), 0.f, 0.f)));
                }
            }
        }
        m.calcResultAnimation(true);
    }
    scene->getCommandManager().fullClear();
    return scene;
}

Scene& stackedScene() {
    static const auto scene = makeScene(true);
    return *scene;
}

std::vector<double> sortedSeconds(const std::function<void()>& run, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

double medianSeconds(const std::function<void()>& run, int repeats) {
    const auto times = sortedSeconds(run, repeats);
    return times[times.size() / 2];
}

// The base layer's interpolator from scratch over its own frames, as a scene interpolates.
void baseFull(Manager& m) {
    auto& base = m.getBaseLayerNonConst();
    base.interpolator.setModified();
    m.callInterpolator(base, true, Manager::CallInterpolator::Interpolate);
}

void BM_AdditiveResult(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& m = stackedScene().getAdditiveLayersManagerNonConst();
    const double base = medianSeconds([&] { baseFull(m); }, 5);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        m.calcResultAnimation(false);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(m.getResultAnimation().front());
    }
    std::sort(times.begin(), times.end());
    state.counters["ratio_to_base_full"] = times.empty() ? 0. : times[times.size() / 2] / base;
}
BENCHMARK(BM_AdditiveResult)->ArgName("threads")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same computation on 1 and on 16 threads in one run; the fastest of five calls each, since
// other work on the machine slows single calls down.
void BM_AdditiveResultSpeedup(benchmark::State& state) {
    auto& m = stackedScene().getAdditiveLayersManagerNonConst();
    const auto timed = [&](std::size_t count) {
        const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, count);
        return sortedSeconds([&] { m.calcResultAnimation(false); }, 5).front();
    };
    double one = 0;
    double sixteen = 0;
    for (auto _ : state) {
        one = timed(1);
        sixteen = timed(16);
    }
    state.counters["speedup_16_to_1"] = one / sixteen;
}
BENCHMARK(BM_AdditiveResultSpeedup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One session changing one rotation at the middle key: in full mode it runs the propagation
// into the current layer and the result; in simple mode the base interpolation.
void oneValueSession(Scene& scene, float& angle) {
    scene.inSession("Move", [&](session::Session& s) {
        auto& frames = s.takeAnimation(true);
        auto& rotations = model::values<math::Rotation>(frames[frames.size() / 2]);
        angle = angle > 0.f ? -0.1f : 0.1f;
        rotations.at(0) = math::Rotation(Eigen::Vector3f(angle, 0.f, 0.f));
    });
    scene.getCommandManager().fullClear();
}

void BM_AdditiveSessionOneValue(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    static const auto simple = makeScene(false);
    auto& scene = full ? stackedScene() : *simple;
    if (full) scene.getAdditiveLayersManagerNonConst().setCurrentLayerIndex(0);
    float angle = 0.f;
    float simpleAngle = 0.f;
    const double simpleSeconds = medianSeconds([&] { oneValueSession(*simple, simpleAngle); }, 3);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        oneValueSession(scene, angle);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["ratio_full_to_simple"] = times.empty() ? 0. : times[times.size() / 2] / simpleSeconds;
    if (full) {
        scene.getAdditiveLayersManagerNonConst().setCurrentLayerIndex(-1);
        scene.getCommandManager().fullClear();
    }
}
BENCHMARK(BM_AdditiveSessionOneValue)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
