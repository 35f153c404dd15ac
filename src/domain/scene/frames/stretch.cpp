#include "domain/scene/frames/stretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include <tbb/parallel_for.h>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/interpolation/curve.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/scene.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

namespace {

using interpolation::Zoom;

// Truncation toward zero, then into [0, count - 1]; a NaN position counts as 0.
int clamp_position(float position, int count) {
    if (!(position > 0.f)) return 0;
    if (position >= static_cast<float>(count - 1)) return std::max(count - 1, 0);
    return std::min(static_cast<int>(position), count - 1);
}

struct Animation_slot {
    const model::Data* data = nullptr;
    int rank = 0;
};

Animation_slot animation_slot(const model::Topology& topology, int rank) {
    const auto& data = topology.data();
    const auto& bucket = data.bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    if (rank < 0 || static_cast<std::size_t>(rank) >= bucket.size()) throw std::out_of_range("view_interface::at");
    const model::Data* record = bucket[static_cast<std::size_t>(rank)];
    return {record, static_cast<int>(data.rank<model::data_type_rank_tag>(*record))};
}

void update_animation(const Zoom& zoom, const model::Data_value_storage& statics,
                      const std::vector<std::byte>& settings, const layers::Layers& layers,
                      const interpolation::Update& update, const interpolation::Interpolator& interpolator,
                      const model::Topology& topology, model::Animation_frames& animation,
                      const interpolation::Relax_settings& relax_settings, bool relax) {
    // Without caches there is no rig selection to run; the frames stay as stretched.
    if (interpolator.quasi_frame_caches.empty()) return;
    const std::size_t data_count = topology.data().size();
    const int first = interpolator.layout.frames.first;
    tbb::parallel_for(std::size_t{0}, animation.size(), [&](std::size_t x) {
        const int index = frames::detail::quasi_cache_index(zoom, static_cast<int>(x), interpolator);
        const auto& cache = interpolator.quasi_frame_caches[static_cast<std::size_t>(index)];
        auto& frame = animation[x];
        std::vector<std::byte> temporary;
        interpolation::Setting_storage storage{first + index, &layers, &settings, &temporary, &cache.cells};
        const interpolation::Data_flags clear(data_count, false);
        update.apply_rig(
            update.select_rig(topology, interpolator.layout, storage, clear, cache.cells, true, false, true), statics,
            frame);
        if (!relax) return;
        interpolation::apply_relax(statics, frame, cache.relax, relax_settings);
        const auto& affected = interpolation::get_affected(cache.relax);
        update.apply_rig(
            update.select_rig(topology, interpolator.layout, storage, affected, cache.cells, true, true, true), statics,
            frame);
    });
}

using Derivatives = std::pair<std::optional<float>, std::optional<float>>;

std::function<float(float)> curve_fn(std::vector<float> ts, std::vector<float> qs, std::vector<Derivatives> ds) {
    return [ts = std::move(ts), qs = std::move(qs), ds = std::move(ds)](float t) {
        return interpolation::curve(t, ts, qs, ds);
    };
}

// The pace a mode gives one end of the curve: 0 holds, 2 runs fast; nullopt for uniform.
std::optional<float> mode_slope(int mode) {
    if (mode == 1) return 0.f;
    if (mode == 2) return 2.f;
    return std::nullopt;
}

}  // namespace

namespace frames::detail {

int quasi_cache_index(const Zoom& zoom, int x, const interpolation::Interpolator& interpolator) {
    const int count = static_cast<int>(interpolator.quasi_frame_caches.size());
    if (count == 0) return -1;
    // The caches cover the layout's range, which starts later than frame 0 under bounds.
    const float position = interpolation::zoom_value_inverse(static_cast<float>(x), zoom);
    return clamp_position(position - static_cast<float>(interpolator.layout.frames.first), count);
}

}  // namespace frames::detail

unsigned stretched_frame_no(const Zoom& zoom, int frame, int count) {
    return static_cast<unsigned>(
        clamp_position(interpolation::zoom_value_inverse(static_cast<float>(frame), zoom), count));
}

model::Animation_frames stretch(const Zoom& zoom, const interpolation::Interpolator& interpolator,
                                const model::Animation_frames& source, const model::Topology& topology) {
    const int count = static_cast<int>(source.size());
    if (count == 0) throw std::out_of_range("vector::at invalid subscript");
    model::Animation_frames result;
    for (int i = 0; i < zoom.size; ++i)
        result.push_back(source[static_cast<std::size_t>(stretched_frame_no(zoom, i, count))]);
    const interpolation::User_tangents none;
    for (const auto& node : interpolator.inters) {
        const auto slot = animation_slot(topology, node.data);
        interpolation::apply_inter_frame(slot.rank, *slot.data, node, interpolator.layout, none, source, zoom, result);
    }
    return result;
}

model::Animation_frames stretch(const Zoom& zoom, const model::Data_value_storage& statics,
                                const std::vector<std::byte>& settings, const layers::Layers& layers,
                                const interpolation::Update& update, const interpolation::Interpolator& interpolator,
                                const model::Animation_frames& source, const model::Topology& topology,
                                const interpolation::Relax_settings& relax_settings, bool relax, bool run_update) {
    auto result = stretch(zoom, interpolator, source, topology);
    if (run_update) {
        update_animation(zoom, statics, settings, layers, update, interpolator, topology, result, relax_settings,
                         relax);
    }
    return result;
}

model::Animation_frames stretch(const Zoom& zoom, const Scene& scene, bool relax) {
    return stretch(zoom, scene.getStatics(), scene.getSettings(), scene.get_layers(), scene.getUpdate(),
                   scene.get_interpolator(), scene.get_animation(), scene.getTopology(), scene.relaxSettings, relax,
                   true);
}

model::Animation_frames stretch_to_play(const Zoom& zoom, const Scene& scene, bool relax) {
    const Zoom linear{zoom.first, zoom.end, zoom.size, interpolation::linear_zoom_fn, false};
    const auto data = scene.getAdditiveLayersManager().createStretchData();
    const auto& interpolator = data.getInterpolator();
    const auto& topology = scene.getTopology();
    auto result = stretch(linear, interpolator, scene.get_animation(), topology);
    for (const auto& node : interpolator.inters) {
        if (node.copy != 1) continue;
        const auto slot = animation_slot(topology, node.data);
        interpolation::apply_copy_inter_frame(slot.rank, *slot.data, node, interpolator.layout, linear, result);
    }
    update_animation(linear, scene.getStatics(), scene.getSettings(), data.getTracks(), scene.getUpdate(), interpolator,
                     topology, result, scene.relaxSettings, relax);
    return result;
}

model::Animation_frames stretch_to_play(const Zoom& zoom, const std::vector<int>& layers, const Scene& scene) {
    const auto& animation = scene.get_animation();
    const auto& layout = scene.get_interpolator().layout;
    const long long frames = static_cast<long long>(animation.size());
    std::vector<bool> marks(animation.size(), false);
    const auto mark = [&](long long frame) {
        // Keys past the animation's end have no pose to show.
        if (frame >= 0 && frame < frames) marks[static_cast<std::size_t>(frame)] = true;
    };
    for (const int index : layers) {
        const auto& layer = layout.layers.at(static_cast<std::size_t>(index));
        for (const auto& key : layer.keys) mark(key.frame);
        for (const auto& cycle : layer.cycles) {
            const long long period = static_cast<long long>(cycle.active_end) - cycle.active_first;
            if (period <= 0) continue;
            for (const auto& key : cycle.keys) {
                const long long q = (static_cast<long long>(key.frame) - cycle.start) / period;
                for (long long k = key.frame - q * period; k < cycle.end; k += period) mark(k);
            }
        }
    }
    std::vector<std::size_t> keys;
    for (std::size_t f = 0; f < marks.size(); ++f) {
        if (marks[f]) keys.push_back(f);
    }
    if (keys.empty()) {
        if (animation.empty()) throw std::out_of_range("vector::at invalid subscript");
        keys.push_back(static_cast<std::size_t>(std::clamp<long long>(zoom.first, 0, frames - 1)));
    }
    const float step = static_cast<float>(zoom.end - zoom.first) / static_cast<float>(zoom.size);
    model::Animation_frames result;
    std::size_t cursor = 0;
    for (int x = 0; x <= zoom.size; ++x) {
        const float position = static_cast<float>(zoom.first) + static_cast<float>(x) * step;
        if (cursor + 1 < keys.size() && position >= static_cast<float>(keys[cursor + 1])) ++cursor;
        result.push_back(animation.at(keys[cursor]));
    }
    return result;
}

std::function<float(float)> make_stretch_fn(const State::Stretch& stretch) {
    // (s0, s1) by in mode (rows) and out mode (columns).
    static constexpr std::array<std::array<std::pair<float, float>, 3>, 3> kSlopes{{
        {{{1.f, 1.f}, {0.f, 2.f}, {2.f, 0.f}}},
        {{{2.f, 0.f}, {0.f, 0.f}, {4.f, 0.f}}},
        {{{0.f, 2.f}, {0.f, 4.f}, {2.f, 2.f}}},
    }};
    const auto valid = [](int mode) { return mode >= 0 && mode <= 2; };
    std::pair<float, float> slopes{1.f, 1.f};
    if (valid(stretch.in) && valid(stretch.out)) {
        slopes = kSlopes[static_cast<std::size_t>(stretch.in)][static_cast<std::size_t>(stretch.out)];
    }
    return curve_fn({0.f, 1.f}, {0.f, 1.f}, {{std::nullopt, slopes.first}, {slopes.second, std::nullopt}});
}

std::function<float(float)> make_stretch_fn(const State::Stretch& stretch, float center, float offset) {
    VK_CHECK(0.0f <= center && center <= 1.0f, "make_stretch_fn");
    VK_CHECK(0.0f <= (center + offset) && (center + offset) <= 1.0f, "make_stretch_fn");
    const float c = center + offset;
    if (c == 0.f || c == 1.f) {
        throw std::invalid_argument("make_stretch_fn: center + offset must lie strictly between 0 and 1");
    }
    const float a = (1.f - center) / (1.f - c);
    const float b = center / c;
    const float start = mode_slope(stretch.out).value_or(a);
    const float end = mode_slope(stretch.in).value_or(b);
    const auto middle_mode = mode_slope(stretch.center);
    const float left = middle_mode.value_or(a);
    const float right = middle_mode.value_or(b);
    return curve_fn({0.f, 1.f - c, 1.f}, {0.f, 1.f - center, 1.f},
                    {{std::nullopt, start}, {left, right}, {end, std::nullopt}});
}

}  // namespace domain::scene
