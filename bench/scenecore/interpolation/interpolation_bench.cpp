#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "rig_engine/interpolators/clamped_spline.h"

namespace {

using namespace domain::scene::interpolation;
using domain::GeneralInterpolatorType;
using domain::scene::model::Animation_frames;
using domain::scene::model::Data;
using domain::scene::model::values;

bool smoke() { return std::getenv("VK_BENCH_SMOKE") != nullptr; }

// Full size: 1000 frames with a key every 10 frames.
const int kFrames = smoke() ? 100 : 1000;
const int kKeyStep = 10;

struct Track {
    Layout layout;
    Animation_frames frames;
    std::vector<Inter_frame_node> nodes;
    Data data;
};

Track make_track(GeneralInterpolatorType type) {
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
        values<float>(track.frames[i]).assign(1, std::sin(0.05f * static_cast<float>(i)));
    track.data.type = 2;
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

void run_track(benchmark::State& state, GeneralInterpolatorType type) {
    Track track = make_track(type);
    const User_tangents tangents;
    for (auto _ : state) {
        for (const auto& node : track.nodes) apply_inter_frame(0, track.data, node, track.layout, tangents, track.frames);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// Items are frame values: the time per item is the time per frame of one float track.
void BM_FloatTrackBezier(benchmark::State& state) { run_track(state, GeneralInterpolatorType::BEZIER); }
void BM_FloatTrackLowAmplitudeBezier(benchmark::State& state) {
    run_track(state, GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER);
}
void BM_FloatTrackLinear(benchmark::State& state) { run_track(state, GeneralInterpolatorType::LINEAR); }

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
BENCHMARK(BM_ClampedSpline)->Arg(smoke() ? 100 : 1000)->Arg(smoke() ? 1000 : 10000);

}  // namespace
