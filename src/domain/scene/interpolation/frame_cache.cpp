#include "domain/scene/interpolation/frame_cache.h"

#include <algorithm>
#include <stdexcept>

#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

using Type = GeneralInterpolatorType;

bool fixed_or_ai(Type type) {
    return type == Type::FIXED || type == Type::AI;
}

Cell make_cell(Type type, bool key, LayerFrame::IKFKType kinematics, LayerFrame::Fixation fixation) {
    return {static_cast<std::uint8_t>(kinematics), static_cast<std::uint8_t>(fixation), static_cast<std::uint8_t>(type),
            static_cast<std::uint8_t>(key ? 1 : 0)};
}

// How the cells of a frame cache (keys marked) or of a quasi cache are made.
struct Frame_rules {
    static Cell before_first(bool at_from) { return make_cell(Type::STEP, at_from, {}, {}); }
    static Cell key(const Key& k) { return make_cell(k.interpolation, true, k.key_ik_fk, k.key_fixation); }
    static Cell interval(const Key& k) {
        return make_cell(k.interpolation, fixed_or_ai(k.interpolation), k.interval_ik_fk, k.interval_fixation);
    }
};
struct Quasi_rules {
    static Cell before_first(bool) { return make_cell(Type::STEP, false, {}, {}); }
    static Cell key(const Key& k) { return interval(k); }
    static Cell interval(const Key& k) {
        return make_cell(k.quasi_interpolation, false, k.interval_ik_fk, k.interval_fixation);
    }
};

// Writes the cells of the frames [from, to) that keys decide, through write(frame, cell).
template <class Rules, class Write>
void fill_cut_range(const Write& write, int from, int to, const std::vector<Key>& keys) {
    if (keys.empty() || from >= to) return;
    const int k0 = keys.front().frame;
    if (from < k0) {
        const int stop = std::min(to, k0);
        for (int f = from; f < stop; ++f) write(f, Rules::before_first(f == from));
    }
    const auto span = [&](const Key& k, int next) {
        if (k.frame >= from) write(k.frame, Rules::key(k));
        const Cell cell = Rules::interval(k);
        const int stop = std::min(to, next);
        for (int f = std::max(k.frame + 1, from); f < stop; ++f) write(f, cell);
    };
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& k = keys[i];
        const int next = keys[i + 1].frame;
        if (k.effective_interpolation == kCycleMarker || !(from < next && k.frame < to)) continue;
        span(k, next);
    }
    const Key& last = keys.back();
    if (last.effective_interpolation != kCycleMarker && last.frame < to) span(last, to);
}

template <class Rules>
void generate_cells(std::vector<Frame_cache>& caches, const Layout& layout) {
    const auto [first, end] = layout.frames;
    caches.resize(static_cast<std::size_t>(std::max(0, end - first)));
    const std::size_t n = layout.layers.size();
    for (auto& cache : caches) cache.cells.assign(n, Cell{});
    if (first >= end) return;
    for (std::size_t i = 0; i < n; ++i) {
        const Layer& layer = layout.layers[i];
        const auto write = [&](int f, const Cell& cell) {
            caches[static_cast<std::size_t>(f - first)].cells[i] = cell;
        };
        fill_cut_range<Rules>(write, first, end, layer.keys);
        for (const Cycle& cycle : layer.cycles) {
            if (!(cycle.end > first && cycle.start < end)) continue;
            const int p = cycle.active_end - cycle.active_first;
            if (p <= 0 || cycle.keys.empty()) {
                throw std::invalid_argument("a cycle of the layers has an empty pattern range");
            }
            const int d = cycle.keys.front().frame;
            std::vector<Cell> pattern(static_cast<std::size_t>(p));
            const auto into = [&](int f, const Cell& cell) { pattern[static_cast<std::size_t>(f - d)] = cell; };
            fill_cut_range<Rules>(into, d, d + p, layer.keys);
            fill_cut_range<Rules>(into, d, d + p, cycle.keys);
            const int stop = std::min(end, cycle.end);
            for (int f = std::max(first, cycle.start); f < stop; ++f) {
                const int r = ((f - d) % p + p) % p;
                write(f, pattern[static_cast<std::size_t>(r)]);
            }
        }
    }
}

}  // namespace

std::vector<int> find_data_writers(int data, const std::vector<int>& edges, const rig_engine::adjacent<int>& writes) {
    std::vector<int> writers;
    for (const int e : edges) {
        if (static_cast<std::size_t>(e) >= writes.size()) continue;
        const auto outputs = writes[static_cast<std::size_t>(e)];
        if (std::find(outputs.begin(), outputs.end(), data) == outputs.end()) continue;
        if (std::find(writers.begin(), writers.end(), e) == writers.end()) writers.push_back(e);
    }
    return writers;
}

void fill_frame_cache_range(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                            const layers::Layers& layers, const model::Topology& topology, const Update& update,
                            const Layout& layout, const Relax_settings& relax_settings) {
    const Data_flags flags(topology.data().size(), false);
    const std::size_t animated = topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation).size();
    const int first = layout.frames.first;
    const auto& writes = update.data_graph.writes;
    tbb::parallel_for(
        std::size_t{0}, caches.size(),
        [&](std::size_t i) {
            Frame_cache& c = caches[i];
            const int f = first + static_cast<int>(i);
            std::vector<std::byte> temporary;
            Setting_storage storage{f, &layers, &settings, &temporary, &c.cells};
            c.rig = update.select_rig(topology, layout, storage, flags, c.cells, true, false, false);
            c.roots.assign(animated, true);
            for (const int e : c.rig) {
                if (static_cast<std::size_t>(e) >= writes.size()) continue;
                for (const int d : writes[static_cast<std::size_t>(e)]) {
                    auto&& flag = c.roots.at(static_cast<std::size_t>(d));
                    if (!flag) throw interpolation_multi_write(d, f, find_data_writers(d, c.rig, writes));
                    flag = false;
                }
            }
            c.relax = load_relax(storage, topology, update.settings, layout, relax_settings);
        },
        tbb::simple_partitioner{});
}

void generate_frame_cache(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                          const layers::Layers& layers, const model::Topology& topology, const Update& update,
                          const Layout& layout, const Relax_settings& relax_settings) {
    generate_cells<Frame_rules>(caches, layout);
    fill_frame_cache_range(caches, settings, layers, topology, update, layout, relax_settings);
}

void generate_quasi_frame_cache(std::vector<Frame_cache>& caches, const std::vector<std::byte>& settings,
                                const layers::Layers& layers, const model::Topology& topology, const Update& update,
                                const Layout& layout, const Relax_settings& relax_settings) {
    generate_cells<Quasi_rules>(caches, layout);
    fill_frame_cache_range(caches, settings, layers, topology, update, layout, relax_settings);
}

}  // namespace domain::scene::interpolation
