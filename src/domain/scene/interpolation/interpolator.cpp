#include "domain/scene/interpolation/interpolator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_for_each.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/interpolation/detail/node_runs.h"
#include "domain/scene/interpolation/detail/value_compare.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_generate.h"
#include "domain/scene/interpolation/interpolator_steps.h"
#include "domain/scene/interpolation/relax.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

using Caches = std::vector<Frame_cache>;

// Where the value of one Animation data sits in a frame.
struct Slot {
    const model::Data* data = nullptr;
    std::size_t type = 0;
    std::size_t rank = 0;
};

std::vector<Slot> animation_slots(const model::Topology& topology) {
    const auto& data = topology.data();
    const auto& bucket = data.bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    std::vector<Slot> slots;
    slots.reserve(bucket.size());
    for (const auto* node : bucket) {
        slots.push_back({node, static_cast<std::size_t>(node->type), data.rank<model::data_type_rank_tag>(*node)});
    }
    return slots;
}

const Slot& slot_at(const std::vector<Slot>& slots, int rank) {
    if (rank < 0 || static_cast<std::size_t>(rank) >= slots.size()) throw std::out_of_range("view_interface::at");
    return slots[static_cast<std::size_t>(rank)];
}

model::Data_value_storage& frame_at(model::Animation_frames& animation, int frame) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= animation.size()) throw std::out_of_range("view_interface::at");
    return animation[static_cast<std::size_t>(frame)];
}

void run_rig(const Update& update, const std::vector<int>& functions, const model::Data_value_storage& statics,
             model::Data_value_storage& frame) {
    if (functions.empty()) return;
    const model::Data_value_source source{model::Data_value_view(statics), model::Data_value_view(frame), {}};
    const model::Data_value_sink sink{nullptr, &frame, nullptr};
    for (const int r : functions)
        update.data_graph.functions.at(static_cast<std::size_t>(r))(source, sink, update.context);
}

void run_node(const Inter_frame_node& node, const std::vector<Slot>& slots, const Layout& layout,
              const User_tangents& tangents, model::Animation_frames& animation) {
    const Slot& slot = slot_at(slots, node.data);
    const int rank = static_cast<int>(slot.rank);
    apply_periodic_filter(rank, *slot.data, node, layout, animation);
    apply_inter_frame(rank, *slot.data, node, layout, tangents, animation);
}

detail::Node_runs runs_of(const std::vector<int>& group, const std::vector<Inter_frame_node>& inters,
                          const std::vector<Slot>& slots) {
    return detail::Node_runs(group, inters, [&](int d) {
        return d >= 0 && static_cast<std::size_t>(d) < slots.size() && slots[static_cast<std::size_t>(d)].data->period;
    });
}

std::vector<rig_engine::Inter_frame_node> rig_nodes_of(const std::vector<Inter_frame_node>& inters) {
    std::vector<rig_engine::Inter_frame_node> nodes;
    nodes.reserve(inters.size());
    for (const auto& node : inters) nodes.push_back({node.data, node.sources, node.targets});
    return nodes;
}

std::vector<const rig_engine::Frame_mask*> masks_of(const Caches& caches) {
    std::vector<const rig_engine::Frame_mask*> masks;
    masks.reserve(caches.size());
    for (const auto& cache : caches) masks.push_back(&cache.roots);
    return masks;
}

// Two caches are equal when their root flags and cells are; rig lists and relaxation are not
// compared.
bool same_cache(const Frame_cache& a, const Frame_cache& b) {
    return a.roots == b.roots && a.cells == b.cells;
}

Caches slice(const Caches& caches, int from, int to) {
    from = std::clamp(from, 0, static_cast<int>(caches.size()));
    to = std::clamp(to, from, static_cast<int>(caches.size()));
    return Caches(caches.begin() + from, caches.begin() + to);
}

// The rows of the evaluation graph: roots with and without inters, and the rig nodes.
struct Roots {
    std::vector<rig_engine::Inter_frame_node> nodes;
    Interpolator::RootLists roots;
};

Roots make_roots(const Caches& caches, const std::vector<Inter_frame_node>& inters, int first, std::size_t data_count) {
    Roots out;
    out.nodes = rig_nodes_of(inters);
    try {
        out.roots = rig_engine::make_animation_roots(masks_of(caches), out.nodes, [first](int f) { return f - first; });
    } catch (const rig_engine::multi_write_error& e) {
        const int d = static_cast<int>(std::max<std::size_t>(data_count, 1));
        throw interpolation_multi_write(e.index % d, e.index / d, {});
    }
    return out;
}

// Whether two frames hold the same bytes: a copy between them would change nothing.
bool same_bytes(const model::Data_value_storage& a, const model::Data_value_storage& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto same = [](const auto& x, const auto& y) {
            using T = typename std::decay_t<decltype(x)>::value_type;
            if (x.size() != y.size()) return false;
            // Every other value type is plain numbers; padding could only make a copy happen.
            if constexpr (std::is_same_v<T, std::string>) {
                return x == y;
            } else {
                return x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
            }
        };
        return (same(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::make_index_sequence<model::data_value_type_count>{});
}

// target[f] = source[f] for every frame f of frames; frames already equal are left alone.
template <class Frames>
void copy_frames(model::Animation_frames& target, const model::Animation_frames& source, const Frames& frames) {
    tbb::parallel_for_each(frames.begin(), frames.end(), [&](int f) {
        const auto i = static_cast<std::size_t>(f);
        if (!same_bytes(target[i], source[i])) target[i] = source[i];
    });
}

// Calls f with std::type_identity of the value type of index type; nothing for an unknown index.
template <class F>
void with_value_type(std::size_t type, F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((type == I ? (f(std::type_identity<model::data_value_type_t<I>>{}), 0) : 0), ...);
    }
    (std::make_index_sequence<model::data_value_type_count>{});
}

int max_layer_frame(const layers::Layers& layers) {
    layers::Frame result = 0;
    for (const auto& [id, layer] : layers.layers.layerById) {
        layers::Frame cycles = 0;
        for (const auto& cycle : layer.cycles) cycles = std::max(cycles, cycle.rightFrameIndex());
        const layers::Frame last = layer.sections.empty() ? 0 : layer.lastKeyPos();
        result = std::max({result, cycles, last});
    }
    return static_cast<int>(result);
}

// The frames an incremental evaluation must look at again, marked from parallel nodes; the
// first and last keys of every offset cycle start marked, since their offsets reach every
// repetition.
class Frame_marks {
public:
    Frame_marks(std::size_t size, const Layout& layout)
        : size_(size), marks_(std::make_unique<std::atomic<std::uint8_t>[]>(size)) {
        for (std::size_t i = 0; i < size; ++i) marks_[i].store(0, std::memory_order_relaxed);
        for (const auto& layer : layout.layers) {
            for (const auto& cycle : layer.cycles) {
                if (!cycle_with_offset(cycle) || cycle.keys.empty()) continue;
                mark(cycle.keys.front().frame);
                mark(cycle.keys.back().frame);
            }
        }
    }
    void mark(int f) {
        if (inside(f)) marks_[static_cast<std::size_t>(f)].store(1, std::memory_order_relaxed);
    }
    bool marked(int f) const {
        return inside(f) && marks_[static_cast<std::size_t>(f)].load(std::memory_order_relaxed) != 0;
    }

private:
    bool inside(int f) const { return f >= 0 && static_cast<std::size_t>(f) < size_; }
    std::size_t size_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> marks_;
};

// Whether data d may differ from the last result at frame f.
bool dirty_at(const Frame_marks& marks, const std::vector<std::vector<int>>& dirty, int f, int d) {
    if (!marks.marked(f)) return false;
    const auto& list = dirty[static_cast<std::size_t>(f)];
    return std::find(list.begin(), list.end(), d) != list.end();
}

// Runs level's rig functions at the marked frames of [first, end) and lists what they wrote as
// dirty there.
void run_rig_at_marks(const Update& update, const rig_engine::Level& level, const model::Data_value_storage& statics,
                      model::Animation_frames& frames, int first, int end, const Frame_marks& marks,
                      std::vector<std::vector<int>>& dirty) {
    if (level.rig_nodes.empty()) return;
    std::vector<int> marked;
    for (int f = first; f < end; ++f) {
        if (marks.marked(f)) marked.push_back(f);
    }
    tbb::parallel_for_each(marked.begin(), marked.end(), [&](int f) {
        const auto& functions = level.rig_nodes.at(static_cast<std::size_t>(f - first));
        run_rig(update, functions, statics, frame_at(frames, f));
        auto& list = dirty[static_cast<std::size_t>(f)];
        const auto& writes = update.data_graph.writes;
        for (const int r : functions) {
            // A function the graph does not list writes nothing the lists know of.
            if (static_cast<std::size_t>(r) >= writes.size()) continue;
            const auto written = writes[static_cast<std::size_t>(r)];
            list.insert(list.end(), written.begin(), written.end());
        }
    });
}

// The nodes of group that may read a changed value: every node with user tangents, nodes of
// offset cycles by the frame marks alone, the others when their own data is dirty at a source.
std::vector<int> touched_nodes(const std::vector<int>& group, const std::vector<Inter_frame_node>& inters,
                               bool with_tangents, const Frame_marks& marks,
                               const std::vector<std::vector<int>>& dirty) {
    std::vector<int> selected;
    for (const int k : group) {
        const auto& node = inters.at(static_cast<std::size_t>(k));
        const bool by_frame = with_tangents || node.offset_index != -1;
        const auto touched = [&](int f) { return by_frame ? marks.marked(f) : dirty_at(marks, dirty, f, node.data); };
        if (with_tangents || std::any_of(node.sources.begin(), node.sources.end(), touched)) selected.push_back(k);
    }
    return selected;
}

}  // namespace

void Interpolator::reload(const std::vector<std::byte>& settings, const layers::Layers& layers, const Update& update,
                          const model::Topology& topology, const Data_cluster& dataClusters,
                          const Relax_settings& relaxSettings, bool order_flag) {
    ++reloads_;
    const std::size_t data_count =
        topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation).size();
    Layout unbounded = generate_layout(layers, topology);
    // A scene starts without layers; its one frame holds every value as given.
    if (unbounded.layers.empty()) unbounded.frames = {0, static_cast<int>(layers::special::frames_count(layers))};
    Caches caches;
    generate_frame_cache(caches, settings, layers, topology, update, unbounded, relaxSettings);
    const int n = static_cast<int>(caches.size());

    int lead = 0;
    int end = n;
    Layout bounded = unbounded;
    Layout quasi_layout = unbounded;
    if (bounds) {
        const auto [b0, b1] = *bounds;
        const int leading = std::min({b0, n, static_cast<int>(full_frame_caches.size())});
        while (lead < leading &&
               same_cache(full_frame_caches[static_cast<std::size_t>(lead)], caches[static_cast<std::size_t>(lead)]))
            ++lead;
        if (static_cast<int>(full_frame_caches.size()) == n && b1 < n) {
            int t = 0;
            const int trailing = n - std::max(b1, 0);
            while (t < trailing && same_cache(full_frame_caches[static_cast<std::size_t>(n - 1 - t)],
                                              caches[static_cast<std::size_t>(n - 1 - t)]))
                ++t;
            end = n - t;
        }
        bounded = apply_bounds(unbounded, std::pair{lead, end});
        quasi_layout.frames = bounded.frames;
    }
    Caches bounded_caches =
        bounded.frames == std::pair{0, n} ? caches : slice(caches, bounded.frames.first, bounded.frames.second);
    Caches quasi;
    generate_quasi_frame_cache(quasi, settings, layers, topology, update, bounds ? quasi_layout : unbounded,
                               relaxSettings);
    auto nodes = generate_inters(bounded_caches, quasi, bounded, topology, dataClusters);
    const int first_step3 = bounded.frames.first;
    Roots step8 = make_roots(bounded_caches, nodes, first_step3, data_count);
    Roots no_inters = make_roots(bounded_caches, {}, first_step3, data_count);
    Roots evaluated = step8;

    if (bounds && std::pair{lead, end} != std::pair{bounds->first, std::min(bounds->second, n)}) {
        Layout cut = apply_bounds(bounded, bounds);
        const int offset = cut.frames.first - bounded.frames.first;
        const int size = cut.frames.second - cut.frames.first;
        bounded_caches = slice(bounded_caches, offset, offset + size);
        quasi = slice(quasi, offset, offset + size);
        cut.frames.second = cut.frames.first + static_cast<int>(bounded_caches.size());
        bounded = std::move(cut);
        nodes = generate_inters(bounded_caches, quasi, bounded, topology, dataClusters);
        evaluated = make_roots(bounded_caches, nodes, bounded.frames.first, data_count);
    }

    const int first = bounded.frames.first;
    std::vector<const std::vector<int>*> rig_lists;
    rig_lists.reserve(bounded_caches.size());
    for (const auto& cache : bounded_caches) rig_lists.push_back(&cache.rig);
    std::vector<rig_engine::Level> sorted;
    try {
        sorted = rig_engine::inter_graph_topological_sort(
            evaluated.roots, rig_lists, evaluated.nodes, update.data_graph.writes, update.data_graph.reads,
            [first](int f) { return f - first; }, order_flag);
    } catch (const rig_engine::multi_write_error& e) {
        const int d = static_cast<int>(std::max<std::size_t>(data_count, 1));
        throw interpolation_multi_write(e.index % d, e.index / d, {});
    } catch (const rig_engine::not_a_dag& e) {
        auto cycle = e.cycle;
        if (first >= 1) {
            for (auto& element : cycle) element.first += first;
        }
        throw interpolation_not_a_dag(std::move(cycle));
    }

    levels = std::move(sorted);
    layout = std::move(bounded);
    full_frame_caches = std::move(caches);
    frame_caches = std::move(bounded_caches);
    quasi_frame_caches = std::move(quasi);
    inters = std::move(nodes);
    if (!bounds) {
        animation_roots = std::move(step8.roots);
        animation_roots_no_inters = std::move(no_inters.roots);
    } else {
        const std::size_t rows = static_cast<std::size_t>(1 + max_layer_frame(layers));
        animation_roots.resize(rows);
        animation_roots_no_inters.resize(rows);
        for (int f = lead; f < end; ++f) {
            const auto row = static_cast<std::size_t>(f - first_step3);
            if (static_cast<std::size_t>(f) >= rows) break;
            animation_roots[static_cast<std::size_t>(f)] = step8.roots.at(row);
            animation_roots_no_inters[static_cast<std::size_t>(f)] = no_inters.roots.at(row);
        }
    }
    modified = true;
}

void Interpolator::interpolate(const model::Topology& topology, const Update& update,
                               const std::vector<std::byte>& settings, const layers::Layers& layers,
                               const Tangents& tangents, const model::Data_value_storage& statics,
                               model::Animation_frames& animation, float tolerance, const Relax_settings& relaxSettings,
                               int mode) {
    ++interpolations_;
    const auto args = [&] {
        return Ext_processing_args{&topology,  &update,        &settings, &layers, &statics,
                                   &animation, &layout.frames, &tangents, this};
    };
    const auto after = [&] {
        if (mode < 0) return;
        for (const auto& step : ext_processing_after) step(args());
    };
    try {
        if (mode >= 0) {
            for (const auto& step : ext_processing_before) step(args());
        }
        evaluate(topology, update, settings, layers, tangents, statics, animation, tolerance, relaxSettings, mode);
    } catch (...) {
        // The caches may hold a half-done incremental step; only a full evaluation is safe now.
        modified = true;
        try {
            after();
        } catch (...) {}
        throw;
    }
    after();
}

void Interpolator::evaluate(const model::Topology& topology, const Update& update,
                            const std::vector<std::byte>& settings, const layers::Layers& layers,
                            const Tangents& tangents, const model::Data_value_storage& statics,
                            model::Animation_frames& animation, float tolerance, const Relax_settings& relaxSettings,
                            int mode) {
    interpolation::apply_euler_filter(topology, animation, layers, layout, &euler_memo_);
    update_cycles_offsets(update, animation, statics, layout, frame_caches);
    update_cycles_pose(topology, animation, layout, frame_caches);
    if (mode == 0) return;
    std::vector<int> all;
    for (int f = layout.frames.first; f < layout.frames.second; ++f) all.push_back(f);
    if (mode == 1) {
        apply_graph(topology, update, tangents, statics, animation);
        return;
    }
    if (mode == 2 || mode < 0) {
        apply_graph(topology, update, tangents, statics, animation);
        apply_physics(all, statics, animation, settings, layers, topology, update, relaxSettings, true);
        return;
    }
    if (modified || graph_animation.size() != animation.size() || physics_animation.size() != animation.size()) {
        apply_graph(topology, update, tangents, statics, animation);
        graph_animation = animation;
        apply_physics(all, statics, animation, settings, layers, topology, update, relaxSettings, false);
        physics_animation = animation;
        modified = false;
        return;
    }
    evaluate_incremental(topology, update, settings, layers, tangents, statics, animation, tolerance, relaxSettings);
}

void Interpolator::evaluate_incremental(const model::Topology& topology, const Update& update,
                                        const std::vector<std::byte>& settings, const layers::Layers& layers,
                                        const Tangents& tangents, const model::Data_value_storage& statics,
                                        model::Animation_frames& animation, float tolerance,
                                        const Relax_settings& relaxSettings) {
    auto& graph = graph_animation;
    const auto slots = animation_slots(topology);
    const int first = layout.frames.first;
    const int end = layout.frames.second;
    const std::size_t size = animation.size();
    Frame_marks marks(size, layout);
    const auto mark = [&](int f) { marks.mark(f); };
    const auto marked = [&](int f) { return marks.marked(f); };
    // The data per frame whose values may differ from the last result there (see the
    // incremental apply_graph).
    std::vector<std::vector<int>> dirty(size);
    tbb::parallel_for(first, end, [&](int f) {
        const auto& roots = animation_roots.at(static_cast<std::size_t>(f));
        auto& result = frame_at(graph, f);
        const auto& input = frame_at(animation, f);
        for (const int d : roots) {
            const Slot& slot = slot_at(slots, d);
            if (!detail::equal_values(input, result, slot.type, slot.rank, tolerance)) {
                mark(f);
                dirty[static_cast<std::size_t>(f)].push_back(d);
                detail::copy_value(result, input, slot.type, slot.rank);
            }
        }
    });
    // The periodic filter writes source values in place; at frames that end unmarked the last
    // result must come back, so the values it may overwrite are kept in the order written.
    struct Saved {
        int frame;
        std::size_t rank;
        float value;
    };
    std::vector<Saved> saved;
    for (const auto& level : levels) {
        run_rig_at_marks(update, level, statics, graph, first, end, marks, dirty);
        for (const auto& group : level.inter_frame_waves) {
            const std::vector<int> selected = touched_nodes(group, inters, !tangents.empty(), marks, dirty);
            std::vector<std::vector<int>> moved(selected.size());
            std::vector<std::vector<Saved>> overwritten(selected.size());
            const auto runs = runs_of(selected, inters, slots);
            tbb::parallel_for(std::size_t{0}, runs.size(), [&](std::size_t r) {
                runs.run(r, [&](std::size_t i) {
                    const auto& node = inters.at(static_cast<std::size_t>(selected[i]));
                    const Slot& slot = slot_at(slots, node.data);
                    if (slot.data->period) {
                        for (const int f : node.sources) {
                            if (f < 0 || static_cast<std::size_t>(f) >= size) continue;
                            const auto& floats = model::values<float>(graph[static_cast<std::size_t>(f)]);
                            if (slot.rank < floats.size()) overwritten[i].push_back({f, slot.rank, floats[slot.rank]});
                        }
                    }
                    bool known = false;
                    with_value_type(slot.type, [&]<class T>(std::type_identity<T>) {
                        known = true;
                        // Only this node writes its data at its targets: their values now are the
                        // last result the new ones are measured against.
                        std::vector<T> before(node.targets.size());
                        for (std::size_t j = 0; j < node.targets.size(); ++j) {
                            const int t = node.targets[j];
                            if (t < 0 || static_cast<std::size_t>(t) >= size) continue;
                            const auto& values = model::values<T>(graph[static_cast<std::size_t>(t)]);
                            if (slot.rank < values.size()) before[j] = values[slot.rank];
                        }
                        run_node(node, slots, layout, tangents, graph);
                        for (std::size_t j = 0; j < node.targets.size(); ++j) {
                            const int t = node.targets[j];
                            auto& now = model::values<T>(frame_at(graph, t)).at(slot.rank);
                            const T last = before[j];
                            if (detail::equal_value<T>(now, last, tolerance)) {
                                now = last;
                            } else {
                                mark(t);
                                moved[i].push_back(t);
                            }
                        }
                    });
                    if (!known) run_node(node, slots, layout, tangents, graph);
                });
            });
            // In the order each run wrote, so that the reverse restore ends on the first value.
            for (std::size_t r = 0; r < runs.size(); ++r) {
                runs.run(r, [&](std::size_t i) {
                    const int d = inters.at(static_cast<std::size_t>(selected[i])).data;
                    for (const int t : moved[i]) dirty[static_cast<std::size_t>(t)].push_back(d);
                    saved.insert(saved.end(), overwritten[i].begin(), overwritten[i].end());
                });
            }
        }
    }
    std::vector<int> changed;
    std::vector<int> kept;
    std::vector<int> outside;
    for (std::size_t i = 0; i < size; ++i) {
        const int f = static_cast<int>(i);
        if (marks.marked(f))
            changed.push_back(f);
        else if (f >= first && f < end)
            kept.push_back(f);
        else
            outside.push_back(f);
    }
    for (const int f : changed) animation[static_cast<std::size_t>(f)] = graph[static_cast<std::size_t>(f)];
    // Outside the evaluated range the animation takes the graph's frames as they stand.
    copy_frames(animation, graph, outside);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (!marked(it->frame)) model::values<float>(graph[static_cast<std::size_t>(it->frame)])[it->rank] = it->value;
    }
    copy_frames(animation, physics_animation, kept);
    apply_physics(changed, statics, animation, settings, layers, topology, update, relaxSettings, false);
    for (const int f : changed) physics_animation[static_cast<std::size_t>(f)] = animation[static_cast<std::size_t>(f)];
}

void Interpolator::apply_graph(const model::Topology& topology, const Update& update, const Tangents& tangents,
                               const model::Data_value_storage& statics, model::Animation_frames& animation) const {
    const auto slots = animation_slots(topology);
    const int first = layout.frames.first;
    const int count = layout.frames.second - first;
    for (const auto& level : levels) {
        if (!level.rig_nodes.empty()) {
            tbb::task_group_context context;
            tbb::parallel_for(
                0, count, 1,
                [&](int i) {
                    const auto& functions = level.rig_nodes.at(static_cast<std::size_t>(i));
                    if (!functions.empty()) run_rig(update, functions, statics, frame_at(animation, first + i));
                },
                tbb::auto_partitioner{}, context);
        }
        for (const auto& group : level.inter_frame_waves) {
            const auto runs = runs_of(group, inters, slots);
            tbb::task_group_context context;
            tbb::parallel_for(
                std::size_t{0}, runs.size(),
                [&](std::size_t r) {
                    runs.run(r, [&](std::size_t i) {
                        run_node(inters.at(static_cast<std::size_t>(group[i])), slots, layout, tangents, animation);
                    });
                },
                context);
        }
    }
}

std::vector<int> Interpolator::apply_graph(const model::Topology& topology, const Update& update,
                                           const Tangents& tangents, const model::Data_value_storage& statics,
                                           model::Animation_frames& animation, model::Animation_frames& previous,
                                           float tolerance) const {
    if (animation.size() != previous.size()) {
        throw std::invalid_argument("incremental interpolation needs as many frames as the last result");
    }
    const auto slots = animation_slots(topology);
    const int first = layout.frames.first;
    const int end = layout.frames.second;
    const std::size_t size = animation.size();
    Frame_marks marks(size, layout);
    const auto mark = [&](int f) { marks.mark(f); };
    // Per frame, the data whose values may differ from the last result there. A node whose
    // own data is unchanged at every source frame would write its last values again, which
    // the comparison below would take back: it is left out. Nodes of offset cycles also read
    // the offsets, and user tangents reach every node: those follow the frame marks alone.
    std::vector<std::vector<int>> dirty(size);
    animation.swap(previous);
    tbb::parallel_for(first, end, [&](int f) {
        const auto& roots = animation_roots.at(static_cast<std::size_t>(f));
        auto& result = frame_at(animation, f);
        const auto& input = frame_at(previous, f);
        for (const int d : roots) {
            const Slot& slot = slot_at(slots, d);
            if (!detail::equal_values(input, result, slot.type, slot.rank, tolerance)) {
                mark(f);
                dirty[static_cast<std::size_t>(f)].push_back(d);
                detail::copy_value(result, input, slot.type, slot.rank);
            }
        }
    });
    {
        std::vector<int> every(size);
        for (std::size_t f = 0; f < size; ++f) every[f] = static_cast<int>(f);
        copy_frames(previous, animation, every);
    }
    for (const auto& level : levels) {
        run_rig_at_marks(update, level, statics, animation, first, end, marks, dirty);
        for (const auto& group : level.inter_frame_waves) {
            const std::vector<int> selected = touched_nodes(group, inters, !tangents.empty(), marks, dirty);
            std::vector<std::vector<int>> moved(selected.size());
            const auto runs = runs_of(selected, inters, slots);
            tbb::parallel_for(std::size_t{0}, runs.size(), [&](std::size_t r) {
                runs.run(r, [&](std::size_t i) {
                    const auto& node = inters.at(static_cast<std::size_t>(selected[i]));
                    run_node(node, slots, layout, tangents, animation);
                    const Slot& slot = slot_at(slots, node.data);
                    for (const int t : node.targets) {
                        auto& now = frame_at(animation, t);
                        const auto& before = frame_at(previous, t);
                        if (detail::equal_values(now, before, slot.type, slot.rank, tolerance)) {
                            detail::copy_value(now, before, slot.type, slot.rank);
                        } else {
                            mark(t);
                            moved[i].push_back(t);
                        }
                    }
                });
            });
            for (std::size_t i = 0; i < selected.size(); ++i) {
                const int d = inters.at(static_cast<std::size_t>(selected[i])).data;
                for (const int t : moved[i]) dirty[static_cast<std::size_t>(t)].push_back(d);
            }
        }
    }
    std::vector<int> result;
    for (std::size_t f = 0; f < size; ++f) {
        if (marks.marked(static_cast<int>(f))) result.push_back(static_cast<int>(f));
    }
    return result;
}

void Interpolator::apply_graph_at_only_inter_frames(const model::Topology& topology, const Tangents& tangents,
                                                    model::Animation_frames& animation) const {
    const auto slots = animation_slots(topology);
    for (const auto& level : levels) {
        for (const auto& group : level.inter_frame_waves) {
            const auto runs = runs_of(group, inters, slots);
            tbb::task_group_context context;
            tbb::parallel_for(
                std::size_t{0}, runs.size(),
                [&](std::size_t r) {
                    runs.run(r, [&](std::size_t i) {
                        run_node(inters.at(static_cast<std::size_t>(group[i])), slots, layout, tangents, animation);
                    });
                },
                context);
        }
    }
}

void Interpolator::apply_euler_filter(const model::Topology& topology, model::Animation_frames& animation,
                                      const layers::Layers& layers) const {
    interpolation::apply_euler_filter(topology, animation, layers, layout);
}

void Interpolator::apply_physics(const std::vector<int>& frames, const model::Data_value_storage& statics,
                                 model::Animation_frames& animation, const std::vector<std::byte>& settings,
                                 const layers::Layers& layers, const model::Topology& topology, const Update& update,
                                 const Relax_settings& relaxSettings, bool relax_only) const {
    const int first = layout.frames.first;
    tbb::parallel_for_each(frames.begin(), frames.end(), [&](int f) {
        if (f < 0 || static_cast<std::size_t>(f) >= animation.size())
            throw std::out_of_range("vector::at invalid subscript");
        auto& frame = animation[static_cast<std::size_t>(f)];
        const auto& cache = frame_caches.at(static_cast<std::size_t>(f - first));
        // The relaxation reads Temporary data from the values the temporary graph computes for this frame.
        model::Data_value_storage temporary_values = model::temporary_frame_prototype(topology);
        update.compute_temporary(topology, layers, settings, f, statics, frame, temporary_values);
        apply_relax(statics, frame, cache.relax, relaxSettings, &temporary_values);
        if (relax_only) return;
        const auto affected = get_affected(cache.relax);
        std::vector<std::byte> temporary;
        Setting_storage storage{f, &layers, &settings, &temporary, &cache.cells};
        const auto rig = update.select_rig(topology, layout, storage, affected, cache.cells, true, true, false);
        update.apply_rig(rig, statics, frame);
    });
}

bool Interpolator::is_active_data(const model::Topology& topology, const common::GenericId<model::Data>& data,
                                  int frame) const {
    const model::Data* found = model::access::data::find(data, topology);
    if (found == nullptr) throw std::runtime_error(fmt::format("data({}) not found", data));
    const int rank = static_cast<int>(topology.data().rank<model::data_mode_rank_tag>(*found));
    const auto range = std::equal_range(inters.begin(), inters.end(), rank, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
            return a < b.data;
        else
            return a.data < b;
    });
    for (auto node = range.first; node != range.second; ++node) {
        if (node->first_key == -1 || node->last_key == -1) continue;
        const Layer& layer = layout.layers.at(static_cast<std::size_t>(node->layer));
        const Cycle* cycle = node->cycle == -1 ? nullptr : &layer.cycles.at(static_cast<std::size_t>(node->cycle));
        const auto& keys = cycle ? cycle->keys : layer.keys;
        const int a = keys.at(static_cast<std::size_t>(node->first_key)).frame;
        const int b = keys.at(static_cast<std::size_t>(node->last_key)).frame;
        if (node->first_key < node->last_key) {
            if (a <= frame && frame <= b) return true;
            continue;
        }
        int p = static_cast<int>(animation_roots.size());
        int s = 0;
        if (cycle && node->offset_index == -1) {
            p = cycle->active_end;
            s = cycle->active_first;
        } else if (cycle) {
            p = cycle->keys.back().frame;
            s = cycle->keys.front().frame;
        }
        if (a <= frame && frame <= b + p - s) return true;
    }
    return false;
}

void Interpolator::addExtProcessing(ExtProcessing step, bool before) {
    (before ? ext_processing_before : ext_processing_after).push_back(std::move(step));
}

}  // namespace domain::scene::interpolation
