#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "rig_engine/interpolators/clamped_spline.h"
#include "rig_engine/interpolators/spherical_spline.h"

namespace {

using namespace domain::scene::interpolation;
using domain::GeneralInterpolatorType;
using domain::scene::model::Animation_frames;
using domain::scene::model::Data;
using domain::scene::model::values;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// Full size: 1000 frames with a key every 10 frames.
const int kFrames = smoke() ? 100 : 1000;
const int kKeyStep = 10;

struct Track {
    Layout layout;
    Animation_frames frames;
    std::vector<Inter_frame_node> nodes;
    Data data;
};

// The value of frame i of a smooth track of the data type.
void fill_frame(domain::scene::model::Data_value_storage& frame, int type, float x) {
    switch (type) {
        case 2:
            values<float>(frame).assign(1, std::sin(x));
            return;
        case 3:
            values<Eigen::Vector3f>(frame).assign(
                1, Eigen::Vector3f(std::cos(x), std::sin(x) * std::cos(0.3f * x), std::sin(0.3f * x)).normalized());
            return;
        case 5:
            values<math::Rotation>(frame).assign(1,
                                                 math::Rotation(Eigen::Vector3f(std::sin(x), 0.5f * x, std::cos(x))));
            return;
        case 8:
            values<Eigen::Quaternionf>(frame).assign(
                1,
                Eigen::Quaternionf(Eigen::AngleAxisf(std::sin(x), Eigen::Vector3f(1, std::cos(x), 0.5f).normalized())));
            return;
    }
}

Track make_track(GeneralInterpolatorType type, int value_type = 2) {
    Track track;
    Layer layer;
    for (int f = 0; f <= kFrames; f += kKeyStep) {
        Key key;
        key.frame = f;
        key.interpolation = key.effective_interpolation = type;
        key.right_weight = 0.3333333f;
        key.left_weight = 0.6666667f;
        layer.keys.push_back(key);
    }
    const int keys = static_cast<int>(layer.keys.size());
    track.layout.layers.push_back(layer);
    track.frames.resize(static_cast<std::size_t>(kFrames + 1));
    for (std::size_t i = 0; i < track.frames.size(); ++i)
        fill_frame(track.frames[i], value_type, 0.05f * static_cast<float>(i));
    track.data.type = static_cast<std::uint64_t>(value_type);
    if (value_type == 3) track.data.lerpMode = Data::Lerp_mode::Spherical;
    // Spline types form one node over all keys; LINEAR is one node per segment.
    const auto node = [&](int first, int last) {
        Inter_frame_node n;
        n.first_key = first;
        n.last_key = last;
        n.targets = {first * kKeyStep + 1};
        n.left_frame = first * kKeyStep;
        n.right_frame = last * kKeyStep;
        n.left_kind = n.right_kind = static_cast<std::uint8_t>(GeneralInterpolatorType::STEP);
        return n;
    };
    if (type == GeneralInterpolatorType::LINEAR) {
        for (int k = 0; k + 1 < keys; ++k) track.nodes.push_back(node(k, k + 1));
    } else {
        track.nodes.push_back(node(0, keys - 1));
    }
    return track;
}

// The sweeps that the spherical spline of the track's one group runs: the keys as samples and
// zero end derivatives, as the track's STEP neighbours give.
template <class P, class D>
int track_sweeps(const Track& track) {
    std::vector<P> points;
    std::vector<int> frames;
    for (const Key& key : track.layout.layers[0].keys) {
        frames.push_back(key.frame);
        const auto& stored =
            values<std::conditional_t<std::is_same_v<P, rig_engine::interpolators::S2>, Eigen::Vector3f, P>>(
                track.frames[static_cast<std::size_t>(key.frame)])[0];
        points.push_back(P(stored));
    }
    int sweeps = 0;
    rig_engine::interpolators::S_bezier_spline(D::Zero(), D::Zero(),
                                               domain::scene::interpolation::detail::erase_range<P>(points),
                                               domain::scene::interpolation::detail::erase_range<int>(frames), &sweeps);
    return sweeps;
}

void run_track(benchmark::State& state, GeneralInterpolatorType type, int value_type = 2) {
    Track track = make_track(type, value_type);
    const User_tangents tangents;
    for (auto _ : state) {
        for (const auto& node : track.nodes)
            apply_inter_frame(0, track.data, node, track.layout, tangents, track.frames);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    // The inverse of the frame rate: the time per frame.
    state.counters["time_per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (type == GeneralInterpolatorType::BEZIER && value_type == 8)
        state.counters["sweeps"] = track_sweeps<Eigen::Quaternionf, Eigen::Vector4f>(track);
    if (type == GeneralInterpolatorType::BEZIER && value_type == 3)
        state.counters["sweeps"] = track_sweeps<rig_engine::interpolators::S2, Eigen::Vector3f>(track);
}

// Items are frame values: the time per item is the time per frame of one float track.
void BM_FloatTrackBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::BEZIER);
}
void BM_FloatTrackLowAmplitudeBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER);
}
void BM_FloatTrackLinear(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::LINEAR);
}
// Targets: at most 3.5 times the float track of the same run.
void BM_EulerTrackBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::BEZIER, 5);
}
// Targets: at most 2.8 µs per frame on one thread each.
void BM_QuaternionTrackBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::BEZIER, 8);
}
void BM_DirectionTrackBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::BEZIER, 3);
}

// The tangent solve of a quaternion (P = Quaternionf) or direction (P = S2) track alone, with
// the sweeps it ran.
template <class P, class D>
void spline_alone(benchmark::State& state, int value_type) {
    Track track = make_track(GeneralInterpolatorType::BEZIER, value_type);
    for (auto _ : state) benchmark::DoNotOptimize(track_sweeps<P, D>(track));
    state.counters["sweeps"] = track_sweeps<P, D>(track);
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["time_per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_QuaternionBezierSpline(benchmark::State& state) {
    spline_alone<Eigen::Quaternionf, Eigen::Vector4f>(state, 8);
}
void BM_DirectionBezierSpline(benchmark::State& state) {
    spline_alone<rig_engine::interpolators::S2, Eigen::Vector3f>(state, 3);
}

// Expected linear in the knot count: compare the time per knot of the two sizes.
void BM_ClampedSpline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<int> frames(n);
    std::vector<float> values(n);
    std::vector<char> clamped(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        frames[i] = static_cast<int>(i) * 7 + static_cast<int>(i % 3);
        values[i] = std::sin(0.3f * static_cast<float>(i)) * 10.f;
        clamped[i] = i % 2 == 0;
    }
    const auto flags = domain::scene::interpolation::detail::erase_range<bool>(clamped);
    const auto f = domain::scene::interpolation::detail::erase_range<int>(frames);
    const auto v = domain::scene::interpolation::detail::erase_range<float>(values);
    std::vector<float> out(n);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.f);
        rig_engine::interpolators::clamped_spline(out, 0.f, 0.f, f, v, flags);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

BENCHMARK(BM_FloatTrackBezier);
BENCHMARK(BM_FloatTrackLowAmplitudeBezier);
BENCHMARK(BM_FloatTrackLinear);
BENCHMARK(BM_EulerTrackBezier);
BENCHMARK(BM_QuaternionTrackBezier);
BENCHMARK(BM_DirectionTrackBezier);
BENCHMARK(BM_QuaternionBezierSpline);
BENCHMARK(BM_DirectionBezierSpline);
BENCHMARK(BM_ClampedSpline)->Arg(smoke() ? 100 : 1000)->Arg(smoke() ? 1000 : 10000);

}  // namespace
