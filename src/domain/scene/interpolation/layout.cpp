#include "domain/scene/interpolation/layout.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

using Type = GeneralInterpolatorType;

// The weights a key with the default weight velocities gives.
const float kMarkerLeftWeight = std::bit_cast<float>(std::uint32_t{0x3F2AAAAB});
const float kMarkerRightWeight = std::bit_cast<float>(std::uint32_t{0x3EAAAAAA});

int to_int(layers::Frame frame) {
    return static_cast<int>(frame);
}

// The key of a section, its types decided by whether the next key is on the next frame.
Key make_key(layers::Frame frame, const layers::layer::Section& section, bool next_adjacent) {
    Key key;
    key.frame = to_int(frame);
    key.interpolation = section.interval.interpolation;
    key.effective_interpolation = next_adjacent ? Type::FIXED : key.interpolation;
    key.quasi_interpolation = next_adjacent ? Type::BEZIER : key.interpolation;
    key.key_ik_fk = section.key.common.ik_fk;
    key.key_fixation = section.key.common.fixation;
    key.interval_ik_fk = section.interval.common.ik_fk;
    key.interval_fixation = section.interval.common.fixation;
    key.left_weight = 1.f - section.key.left_weight_velocity;
    key.right_weight = section.key.right_weight_velocity;
    return key;
}

Cycle make_cycle(const layers::Layer& layer, const layers::Cycle& source) {
    Cycle cycle;
    cycle.start = to_int(source.leftFrameIndex());
    cycle.end = to_int(source.rightFrameIndex()) + 1;
    cycle.active_first = to_int(source.first_active_frame_index);
    cycle.active_end = to_int(source.last_active_frame_index) + 1;
    cycle.offset = source.offset;
    const int period = cycle.active_end - cycle.active_first;
    const auto first = layer.sections.lower_bound(source.first_active_frame_index);
    const auto last = layer.sections.upper_bound(source.last_active_frame_index);
    for (auto it = first; it != last; ++it) {
        const auto next = std::next(it);
        if (next != last) {
            cycle.keys.push_back(make_key(it->first, it->second, next->first - it->first == 1));
        } else {
            const bool wraps = first != last && to_int(first->first) + period == to_int(it->first) + 1;
            cycle.keys.push_back(make_key(it->first, it->second, wraps && !source.offset));
            cycle.keys.back().is_last = true;
        }
    }
    if (cycle.keys.empty()) return cycle;
    cycle.keys.front().is_first = true;
    if (source.offset) {
        Key copy = cycle.keys.front();
        copy.frame += period;
        cycle.keys.push_back(copy);
    }
    return cycle;
}

Key marker_key(int frame, Type type, LayerFrame::IKFKType ik_fk, LayerFrame::Fixation fixation) {
    Key key;
    key.frame = frame;
    key.interpolation = key.effective_interpolation = key.quasi_interpolation = type;
    key.key_ik_fk = key.interval_ik_fk = ik_fk;
    key.key_fixation = key.interval_fixation = fixation;
    key.left_weight = kMarkerLeftWeight;
    key.right_weight = kMarkerRightWeight;
    return key;
}

bool requires_derivatives(Type type) {
    return type == Type::BEZIER || type == Type::LOW_AMPLITUDE_BEZIER || type == Type::CLAMPED_BEZIER;
}

Type spline_class(Type type) {
    return type == Type::CLAMPED_BEZIER ? Type::BEZIER : type;
}

// -1 / +1 for the spline types that need a neighbour key on that side.
int widening(Type type) {
    return requires_derivatives(type) ? 1 : 0;
}

bool fixed_or_ai(Type type) {
    return type == Type::FIXED || type == Type::AI;
}

// A run of joined intervals, as the keys it spans.
struct Group {
    int first_key = 0;
    int last_key = 0;
};

// Groups the intervals of keys for cutting; the interval after the last key counts as STEP
// and spans that key alone.
template <class Keys>
std::vector<Group> join_intervals(const Keys& keys) {
    const int n = static_cast<int>(keys.size());
    auto type = [&](int i) {
        return i == n - 1 ? Type::STEP : keys[static_cast<std::size_t>(i)].effective_interpolation;
    };
    std::vector<Group> groups;
    int s = 0;
    while (s < n) {
        int e = s + 1;
        while (e < n && requires_derivatives(type(e - 1)) && spline_class(type(e - 1)) == spline_class(type(e))) ++e;
        if (type(s) != kCycleMarker) groups.push_back({s, std::min(e, n - 1)});
        s = e;
    }
    return groups;
}

}  // namespace

Layer generate_layer(const layers::Layer& layer) {
    Layer result;
    result.id = layer.header.id;
    // Each cycle replaces the keys of its zone by two markers.
    result.keys.reserve(layer.sections.size() + 2 * layer.cycles.size());
    result.cycles.reserve(layer.cycles.size());
    for (auto it = layer.sections.begin(); it != layer.sections.end(); ++it) {
        const auto next = std::next(it);
        if (next != layer.sections.end()) {
            result.keys.push_back(make_key(it->first, it->second, next->first - it->first == 1));
        } else {
            result.keys.push_back(make_key(it->first, it->second, false));
            result.keys.back().is_last = true;
        }
    }
    if (!result.keys.empty()) result.keys.front().is_first = true;

    for (const auto& cycle : layer.cycles) result.cycles.push_back(make_cycle(layer, cycle));

    for (std::size_t c = 0; c < layer.cycles.size(); ++c) {
        const Cycle& cycle = result.cycles[c];
        const auto& following = layer.cycles[c].following_interval;
        auto& keys = result.keys;
        auto first = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.frame >= cycle.start; });
        auto last = std::find_if(first, keys.end(), [&](const Key& k) { return k.frame >= cycle.end; });
        auto at = keys.erase(first, last);
        Key open = marker_key(cycle.start, kCycleMarker, LayerFrame::IKFKType::GLOBAL, LayerFrame::Fixation::FREE);
        open.is_first = at == keys.begin();
        Key close =
            marker_key(cycle.end - 1, following.interpolation, following.common.ik_fk, following.common.fixation);
        close.cycle_end = true;
        close.is_last = at == keys.end();
        at = keys.insert(at, open);
        keys.insert(std::next(at), close);
    }
    std::stable_sort(result.cycles.begin(), result.cycles.end(),
                     [](const Cycle& a, const Cycle& b) { return a.start < b.start; });
    return result;
}

Layout generate_layout(const layers::Layers& layers, const model::Topology& topology) {
    Layout layout;
    layout.layers.reserve(layers.layers.layerById.size());
    for (const auto& [id, layer] : layers.layers.layerById) layout.layers.push_back(generate_layer(layer));
    layout.frames = get_bounds(layout.layers);
    layout.object_layers.assign(topology.objects().size(), 0);
    int index = 0;
    for (const auto& [id, layer] : layers.layers.layerById) {
        for (const auto& object : layer.obj_ids) {
            layout.object_layers[static_cast<std::size_t>(detail::object_position(object, topology))] = index;
        }
        ++index;
    }
    return layout;
}

std::pair<int, int> get_bounds(const Layer& layer) {
    // A layer without sections breaks the layers invariant; it covers no frame.
    if (layer.keys.empty()) return {0, 0};
    int first = layer.keys.front().frame;
    int end = layer.keys.back().frame + 1;
    if (!layer.cycles.empty()) {
        first = std::min(first, layer.cycles.front().start);
        end = std::max(end, layer.cycles.back().end);
    }
    return {first, end};
}

std::pair<int, int> get_bounds(const Layer& layer, int a, int b) {
    auto bounds = get_bounds(layer);
    if (layer.keys.empty()) return bounds;
    if (layer.keys.front().is_first) bounds.first = a;
    if (layer.keys.back().is_last) bounds.second = b;
    return bounds;
}

namespace {
template <class Bounds>
std::pair<int, int> bounds_over(const std::vector<Layer>& layers, Bounds bounds_of) {
    if (layers.empty()) return {0, 0};
    std::pair<int, int> result = bounds_of(layers.front());
    for (const auto& layer : layers) {
        const auto b = bounds_of(layer);
        result.first = std::min(result.first, b.first);
        result.second = std::max(result.second, b.second);
    }
    return result;
}
}  // namespace

std::pair<int, int> get_bounds(const std::vector<Layer>& layers) {
    return bounds_over(layers, [](const Layer& l) { return get_bounds(l); });
}

std::pair<int, int> get_bounds(const std::vector<Layer>& layers, int a, int b) {
    return bounds_over(layers, [&](const Layer& l) { return get_bounds(l, a, b); });
}

std::vector<Cell> generate_cut(int frame, const Layout& layout) {
    std::vector<Cell> cut;
    cut.reserve(layout.layers.size());
    for (const auto& layer : layout.layers) {
        if (layer.keys.empty()) {
            cut.emplace_back();
            continue;
        }
        const std::vector<Key>* keys = &layer.keys;
        int g = frame;
        const auto cycle =
            std::find_if(layer.cycles.begin(), layer.cycles.end(), [&](const Cycle& c) { return c.end > frame; });
        if (cycle != layer.cycles.end() && frame >= cycle->start && !cycle->keys.empty() &&
            cycle->active_end > cycle->active_first) {
            const int k0 = cycle->keys.front().frame;
            const int period = cycle->active_end - cycle->active_first;
            g = k0 + (((frame - k0) % period) + period) % period;
            keys = &cycle->keys;
        }
        auto it = std::upper_bound(keys->begin(), keys->end(), g, [](int f, const Key& k) { return f < k.frame; });
        const Key& key = it == keys->begin() ? keys->front() : *std::prev(it);
        const bool on = key.frame == g;
        Cell cell;
        cell.kinematics = static_cast<std::uint8_t>(on ? key.key_ik_fk : key.interval_ik_fk);
        cell.fixation = static_cast<std::uint8_t>(on ? key.key_fixation : key.interval_fixation);
        cell.interpolation = static_cast<std::uint8_t>(key.effective_interpolation);
        cell.key = on || fixed_or_ai(key.effective_interpolation) ? 1 : 0;
        cut.push_back(cell);
    }
    return cut;
}

Layer apply_bounds(Layer layer, const std::optional<std::pair<int, int>>& bounds) {
    if (!bounds || layer.keys.empty()) return layer;
    const auto [a, b] = *bounds;
    const auto& keys = layer.keys;
    const int n = static_cast<int>(keys.size());
    auto frame = [&](int i) { return keys[static_cast<std::size_t>(i)].frame; };
    const auto groups = join_intervals(keys);

    int i0 = -1;
    for (const auto& g : groups) {
        if (frame(g.first_key) <= a && frame(g.last_key) >= a) {
            i0 = frame(g.last_key) == a ? g.last_key : g.first_key;
            break;
        }
    }
    if (i0 < 0) {
        const auto it = std::upper_bound(keys.begin(), keys.end(), a, [](int f, const Key& k) { return f < k.frame; });
        i0 = it == keys.begin() ? 0 : static_cast<int>(std::distance(keys.begin(), it)) - 1;
    }
    int i1 = -1;
    for (const auto& g : groups) {
        if (frame(g.first_key) < b && frame(g.last_key) >= b - 1) {
            i1 = frame(g.first_key) == b - 1 ? g.first_key : g.last_key;
            break;
        }
    }
    if (i1 < 0) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), b, [](const Key& k, int f) { return k.frame < f; });
        i1 = it == keys.end() ? n - 1 : static_cast<int>(std::distance(keys.begin(), it));
    }
    if (i0 > 0 && keys[static_cast<std::size_t>(i0)].cycle_end) --i0;
    if (i1 < n - 1 && keys[static_cast<std::size_t>(i1 + 1)].cycle_end) ++i1;

    int start = i0;
    int last = i1;
    if (i0 < i1) {
        start = i0 - widening(keys[static_cast<std::size_t>(i0)].effective_interpolation);
        last = i1 + widening(keys[static_cast<std::size_t>(((i1 - 1) % n + n) % n)].effective_interpolation);
    }
    start = std::clamp(start, 0, n - 1);
    const int stop = last < -1 ? start : std::max(start, std::min(last + 1, n));
    const Type old_last_type = keys.back().effective_interpolation;
    std::vector<Key> kept(keys.begin() + start, keys.begin() + stop);

    if (kept.size() >= 2) {
        Key& first = kept.front();
        if (fixed_or_ai(first.effective_interpolation) && first.frame < a) {
            first.frame = kept[1].frame <= a ? kept[1].frame - 1 : a;
            first.is_first = false;
        }
        const Key& before_last = kept[kept.size() - 2];
        if (fixed_or_ai(before_last.effective_interpolation)) {
            const int t = std::max(b - 1, before_last.frame + 1);
            if (t < kept.back().frame) {
                Key copy = before_last;
                copy.frame = t;
                kept.back() = copy;
            }
        }
    }
    if (!kept.empty()) kept.back().effective_interpolation = old_last_type;
    layer.keys = std::move(kept);

    std::erase_if(layer.cycles, [&](const Cycle& c) { return !(c.end > a && c.start <= b); });
    return layer;
}

Layout apply_bounds(Layout layout, const std::optional<std::pair<int, int>>& bounds) {
    if (!bounds) return layout;
    for (auto& layer : layout.layers) layer = apply_bounds(std::move(layer), bounds);
    std::vector<Layer> non_empty;
    for (const auto& layer : layout.layers) {
        if (!layer.keys.empty()) non_empty.push_back(layer);
    }
    if (!non_empty.empty()) layout.frames = get_bounds(non_empty);
    return layout;
}

}  // namespace domain::scene::interpolation

namespace domain::scene {

std::vector<common::GenericId<model::Data>> datas_per_layer(const model::Topology& topology,
                                                            const layers::Layer& layer) {
    std::vector<common::GenericId<model::Data>> ids;
    const auto& byOwner = topology.data().get<domain::index::byObjectId>();
    for (const auto& object : layer.obj_ids) {
        const auto [first, last] = byOwner.equal_range(object);
        for (auto it = first; it != last; ++it) {
            if (it->mode == model::Data::Mode::Animation) ids.push_back(it->id);
        }
    }
    return ids;
}

}  // namespace domain::scene
