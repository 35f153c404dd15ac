// The whole interpolator on the 150-joint FK rig, an Euler rotation and a local offset per
// joint keyed every 10 frames with BEZIER over 1000 frames. Targets: the full evaluation in
// mode 1 (values between keys and the rig at every frame) at most 0.56 µs per joint per frame
// on one thread and at least 10 times faster on 16; moving one key value and re-interpolating
// incrementally at most 0.1 of the full evaluation (counter ratio_to_full_mode1). Reload and
// the object interpolator's call for one joint are timed apart.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/container/vector.hpp>
#include <tbb/global_control.h>

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/object_interpolator.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "scenecore/interpolation/fk_rig.h"

namespace {

using namespace domain::scene;
using fk_rig::kJoints;
using Clock = std::chrono::steady_clock;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 60 : 1000;
}

constexpr float kTolerance = 1e-5f;

struct Scene {
    fk_rig::Rig rig{fk_rig::Options{frameCount(), true, true, 10}};
    interpolation::Data_cluster clusters;
    interpolation::Relax_settings relax;
    layers::special::VelocitiesForInterpolator tangents;
    interpolation::Interpolator interpolator;

    Scene() {
        rig.checkEveryJointRuns();
        reload(interpolator);
        interpolate(interpolator, rig.frames, 1);
    }

    void reload(interpolation::Interpolator& target) const {
        target.reload(rig.staticValues, rig.base.layers, rig.update, rig.base.topology, clusters, relax, true);
    }
    void interpolate(interpolation::Interpolator& target, model::Animation_frames& frames, int mode) const {
        target.interpolate(rig.base.topology, rig.update, rig.staticValues, rig.base.layers, tangents, rig.base.statics,
                           frames, kTolerance, relax, mode);
    }
    // The key frame in the middle, where a moved value reaches furthest.
    int middleKey() const { return (frameCount() / 20) * 10; }

    double frameJoints() const { return static_cast<double>(kJoints) * static_cast<double>(rig.frames.size()); }
};

Scene& scene() {
    static Scene instance;
    return instance;
}

void perJointFrame(benchmark::State& state, double frameJoints) {
    state.counters["per_joint_frame"] =
        benchmark::Counter(frameJoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_InterpolatorReload(benchmark::State& state) {
    auto& s = scene();
    for (auto _ : state) {
        interpolation::Interpolator interpolator;
        s.reload(interpolator);
        benchmark::DoNotOptimize(interpolator.inters.data());
    }
}
BENCHMARK(BM_InterpolatorReload)->Unit(benchmark::kMillisecond);

// Mode 1: the filters, every value between keys and the rig at every frame.
void BM_InterpolatorFullMode1(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& s = scene();
    for (auto _ : state) {
        s.interpolate(s.interpolator, s.rig.frames, 1);
        benchmark::DoNotOptimize(s.rig.frames.front());
    }
    perJointFrame(state, s.frameJoints());
}
BENCHMARK(BM_InterpolatorFullMode1)->ArgName("threads")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// One key value of the root joint's rotation moves back and forth; the interpolator takes
// the incremental path (mode 3 after a full evaluation). The ratios compare the median call
// with the median full evaluation in mode 1 and in mode 3 on the same threads.
void BM_InterpolatorIncrementalOneKey(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& s = scene();
    interpolation::Interpolator interpolator = s.interpolator;
    auto frames = s.rig.frames;
    const double full1 = secondsOf([&] { s.interpolate(interpolator, frames, 1); }, 5);
    const double full3 = secondsOf(
        [&] {
            interpolator.setModified();
            s.interpolate(interpolator, frames, 3);
        },
        5);
    const int key = s.middleKey();
    // Looked up at every call: a reference into a frame would follow the frame's storage
    // wherever the interpolator moves it.
    const auto value = [&]() -> math::Rotation& {
        return s.rig.rank<math::Rotation>(frames[static_cast<std::size_t>(key)], s.rig.rotations[0]);
    };
    const auto original = value();
    bool moved = false;
    std::vector<double> times;
    for (auto _ : state) {
        moved = !moved;
        value() =
            moved ? math::Rotation(Eigen::Vector3f(original.angles() + Eigen::Vector3f(0.2f, 0.f, 0.f))) : original;
        const auto start = Clock::now();
        s.interpolate(interpolator, frames, 3);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(frames.front());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0. : times[times.size() / 2];
    state.counters["ratio_to_full_mode1"] = median / full1;
    state.counters["ratio_to_full_mode3"] = median / full3;
}
BENCHMARK(BM_InterpolatorIncrementalOneKey)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The graph editor's quick re-interpolation of one joint's object after its key moved.
void BM_ObjectInterpolatorOneJoint(benchmark::State& state) {
    auto& s = scene();
    const assets::AssetsManager assets;
    const int joint = kJoints / 2;
    const interpolation::Object_interpolator object(s.rig.objects[static_cast<std::size_t>(joint)], s.rig.base.topology,
                                                    s.rig.descriptions, s.rig.base.layers, assets, s.rig.base.rigNodes,
                                                    s.rig.base.settingNodes);
    const auto& source = s.rig.frames;
    auto edited = source;
    auto& value = s.rig.rank<math::Rotation>(edited[static_cast<std::size_t>(s.middleKey())],
                                             s.rig.rotations[static_cast<std::size_t>(joint)]);
    value = math::Rotation(Eigen::Vector3f(value.angles() + Eigen::Vector3f(0.2f, 0.f, 0.f)));
    boost::container::vector<bool> changed;
    auto target = edited;
    for (auto _ : state) {
        changed.clear();
        object.interpolate(source, target, s.rig.base.topology, s.rig.staticValues, s.rig.base.statics, s.rig.layer(),
                           s.tangents, s.clusters, changed, s.relax);
        benchmark::DoNotOptimize(target.front());
    }
}
BENCHMARK(BM_ObjectInterpolatorOneJoint)->Unit(benchmark::kMicrosecond);

}  // namespace
