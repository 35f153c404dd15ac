// kv7 files of a 150-joint rig over 1000 frames. Targets: saving the whole range costs at most
// 1.3 times the resampling of its tangent section alone (counter ratio_to_resampling), and
// loading the file at most 1.5 times the 1000 Update::update calls of the import alone
// (counter ratio_to_updates); both ratios are medians of the same run.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/frames/stretch.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/kv7_loader.h"
#include "scenecore/support/kv7_world.h"

namespace {

using Clock = std::chrono::steady_clock;
using scene_test::Kv7World;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}
int jointCount() {
    return smoke() ? 10 : 150;
}
int frameCount() {
    return smoke() ? 20 : 1000;
}

std::vector<Kv7World::JointSpec> joints(float turn) {
    std::vector<Kv7World::JointSpec> specs;
    for (int j = 0; j < jointCount(); ++j) {
        const float f = static_cast<float>(j);
        specs.push_back({"joint" + std::to_string(j),
                         j,
                         true,
                         true,
                         {0.f, f, 0.f},
                         {1.f, f + 2.f, -f},
                         {0.f, 0.1f * f, 0.f},
                         {turn, 0.f, 0.05f * f}});
    }
    return specs;
}

Kv7World& source() {
    static Kv7World world(joints(1.f), static_cast<std::uint64_t>(frameCount()));
    return world;
}

double secondsOf(const std::function<void()>& run, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string saveAll() {
    std::ostringstream out;
    domain::scene::kv7_loader::save(out, source().scene, 0, static_cast<std::size_t>(frameCount() - 1));
    return out.str();
}

void BM_Kv7SaveAgainstResampling(benchmark::State& state) {
    const auto& scene = source().scene;
    const int n = frameCount();
    const domain::scene::interpolation::Zoom zoom{0, n, 3 * n - 2, domain::scene::interpolation::linear_zoom_fn, false};
    const double resampling =
        secondsOf([&] { benchmark::DoNotOptimize(domain::scene::stretch(zoom, scene, true)); }, 3);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(saveAll());
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["ratio_to_resampling"] = times[times.size() / 2] / resampling;
}
BENCHMARK(BM_Kv7SaveAgainstResampling)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Kv7LoadAgainstUpdates(benchmark::State& state) {
    const std::string bytes = saveAll();
    Kv7World target(joints(-0.5f), static_cast<std::uint64_t>(frameCount()));
    auto& scene = target.scene;
    std::unordered_set<common::GenericId<domain::scene::model::Data>> changed;
    for (const auto& joint : target.joints) changed.insert({joint.position, joint.rotation, joint.scale});
    auto frames = scene.get_animation();
    const double updates = secondsOf(
        [&] {
            for (std::size_t i = 0; i < frames.size(); ++i) {
                scene.getUpdate().update(scene.getTopology(), scene.getStatics(), frames[i], changed,
                                         scene.getSettings(), static_cast<int>(i), scene.get_layers(),
                                         scene.equilibrateSettings, false, 3);
            }
        },
        3);
    std::vector<double> times;
    for (auto _ : state) {
        std::istringstream in(bytes);
        const auto start = Clock::now();
        domain::scene::kv7_loader::load(in, scene, nullptr);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        scene.getCommandManager().undo();
        scene.getCommandManager().fullClear();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    state.counters["ratio_to_updates"] = times[times.size() / 2] / updates;
}
BENCHMARK(BM_Kv7LoadAgainstUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
