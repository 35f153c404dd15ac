#include "domain/scene/interpolation/inter_frame_generate.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <boost/graph/topological_sort.hpp>
#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace {

using Type = GeneralInterpolatorType;
using Caches = std::vector<Frame_cache>;

bool fixed_or_ai(Type t) {
    return t == Type::FIXED || t == Type::AI;
}

// BEZIER, BEZIER VISCOUS, FIXED, CLAMPED_BEZIER and AI.
bool requires_derivatives(Type t) {
    const auto v = static_cast<unsigned>(t);
    return v < 8 && ((0xD3u >> v) & 1u) != 0;
}

Type spline_class(Type t) {
    return t == Type::CLAMPED_BEZIER ? Type::BEZIER : t;
}

Type lin(Type t, bool linear) {
    if (!linear) return t;
    switch (t) {
        case Type::BEZIER:
        case Type::LOW_AMPLITUDE_BEZIER:
        case Type::LINEAR:
        case Type::CLAMPED_BEZIER:
            return Type::LINEAR;
        default:
            return t;
    }
}

int fold(int x, int lo, int period) {
    if (period <= 0) return x;
    return lo + ((x - lo) % period + period) % period;
}

bool interpolated_type(std::uint64_t type) {
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 5 || type == 8;
}

// The caches of one layout, read by absolute frame; frames outside them read as no root.
struct Frames {
    const Caches* caches;
    int first;

    const Frame_cache* at(int frame) const {
        const int i = frame - first;
        if (i < 0 || i >= static_cast<int>(caches->size())) return nullptr;
        return &(*caches)[static_cast<std::size_t>(i)];
    }
    bool root(int frame, int data) const {
        const Frame_cache* c = at(frame);
        return c != nullptr && static_cast<std::size_t>(data) < c->roots.size() &&
               c->roots[static_cast<std::size_t>(data)];
    }
};

// Root validation of one layer: the collected caches must agree on every data of the list.
class Validator {
public:
    Validator(const Frames& caches, const Frames& quasi, const std::vector<int>& data)
        : caches_(caches), quasi_(quasi), data_(data) {}

    // Frame caches of (a, b), then quasi caches of [qa, b).
    void interval(int a, int b, int qa, bool fixed) {
        std::vector<const Frame_cache*> set;
        if (!fixed) add(set, caches_, a + 1, b);
        add(set, quasi_, qa, b);
        agree(set);
    }
    void agree(const std::vector<const Frame_cache*>& set) const {
        if (set.empty()) return;
        const Frame_cache& head = *set.front();
        for (const int d : data_) {
            const bool value = head.roots.at(static_cast<std::size_t>(d));
            for (const Frame_cache* c : set) {
                if (c->roots.at(static_cast<std::size_t>(d)) != value) throw interpolation_root_is_changed(d, -1);
            }
        }
    }
    static void add(std::vector<const Frame_cache*>& set, const Frames& frames, int a, int b) {
        for (int f = a; f < b; ++f) {
            if (const Frame_cache* c = frames.at(f)) set.push_back(c);
        }
    }
    const Frames& caches() const { return caches_; }
    const Frames& quasi() const { return quasi_; }

private:
    Frames caches_;
    Frames quasi_;
    const std::vector<int>& data_;
};

void validate_layer(const Layer& layer, const Layout& layout, const Validator& v0) {
    Validator v = v0;
    const auto& keys = layer.keys;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& k = keys[i];
        if (k.effective_interpolation == kCycleMarker) continue;
        const int c = k.cycle_end ? 1 : 0;
        v.interval(k.frame, keys[i + 1].frame, k.frame + c, fixed_or_ai(k.effective_interpolation));
    }
    if (!keys.empty()) {
        const Key& last = keys.back();
        const int b = get_bounds(layer, layout.frames.first, layout.frames.second).second;
        const int c = last.cycle_end ? 1 : 0;
        v.interval(last.frame, b, last.frame + c, fixed_or_ai(last.effective_interpolation));
    }
    std::set<int> marked;
    for (const Cycle& cycle : layer.cycles) {
        for (const Key& k : cycle.keys) marked.insert(k.frame);
    }
    for (const Cycle& cycle : layer.cycles) {
        const int ps = cycle.active_first;
        const int pe = cycle.active_end;
        const int p = pe - ps;
        if (p <= 0) throw std::invalid_argument("a cycle of the layers has an empty pattern range");
        std::vector<const Key*> in;
        for (const Key& k : cycle.keys) {
            if (k.frame >= ps && k.frame < pe) in.push_back(&k);
        }
        for (std::size_t i = 0; i + 1 < in.size(); ++i) {
            const Key& k = *in[i];
            const int next = in[i + 1]->frame;
            const bool fixed = fixed_or_ai(k.effective_interpolation);
            if (fixed) {
                for (int f = k.frame + 1; f < next; ++f) marked.insert(f);
            }
            v.interval(k.frame, next, k.frame, fixed);
        }
        if (!in.empty()) {
            // The last key's interval runs to the pattern end and on from the pattern start.
            const Key& k = *in.back();
            const int first_key = in.front()->frame;
            std::vector<int> after;
            for (int f = k.frame + 1; f < pe; ++f) after.push_back(f);
            for (int f = ps; f < first_key; ++f) after.push_back(f);
            const bool fixed = fixed_or_ai(k.effective_interpolation);
            std::vector<const Frame_cache*> set;
            if (fixed) {
                marked.insert(after.begin(), after.end());
            } else {
                for (const int f : after) {
                    if (const Frame_cache* c = v.caches().at(f)) set.push_back(c);
                }
            }
            if (const Frame_cache* c = v.quasi().at(k.frame)) set.push_back(c);
            for (const int f : after) {
                if (const Frame_cache* c = v.quasi().at(f)) set.push_back(c);
            }
            v.agree(set);
        }
        for (int f = cycle.start; f < cycle.end; ++f) {
            if (f >= ps && f < pe) continue;
            const int q = ps + ((f - ps) % p + p) % p;
            if (!marked.contains(q)) {
                const Frame_cache* a = v.caches().at(f);
                const Frame_cache* b = v.caches().at(q);
                if (a != nullptr && b != nullptr) v.agree({a, b});
            }
            const Frame_cache* a = v.quasi().at(f);
            const Frame_cache* b = v.quasi().at(q);
            if (a != nullptr && b != nullptr) v.agree({a, b});
        }
    }
}

// Per frame of the caches, per cluster vertex: some cluster upstream of it is a root cluster.
struct Dependencies {
    std::unordered_map<int, std::size_t> vertex_of_cluster;
    std::vector<std::vector<char>> dep;
    int first = 0;

    bool at(int frame, int cluster) const {
        const auto v = vertex_of_cluster.find(cluster);
        const int i = frame - first;
        if (v == vertex_of_cluster.end() || i < 0 || i >= static_cast<int>(dep.size())) return false;
        return dep[static_cast<std::size_t>(i)][v->second] != 0;
    }
};

Dependencies make_dependencies(const Caches& caches, int first, const Data_cluster& clusters) {
    Dependencies out;
    out.first = first;
    const auto& graph = clusters.graph;
    const std::size_t count = boost::num_vertices(graph);
    for (std::size_t v = 0; v < count; ++v) out.vertex_of_cluster.emplace(graph[v], v);
    if (count == 0) {
        out.dep.assign(caches.size(), {});
        return out;
    }
    std::vector<std::size_t> reversed;
    boost::topological_sort(graph, std::back_inserter(reversed));
    std::vector<std::vector<int>> members(count);
    for (const auto& [data, cluster] : clusters.cluster_of_data) {
        const auto v = out.vertex_of_cluster.find(cluster);
        if (v != out.vertex_of_cluster.end()) members[v->second].push_back(data);
    }
    out.dep.assign(caches.size(), std::vector<char>(count, 0));
    for (std::size_t i = 0; i < caches.size(); ++i) {
        const auto& roots = caches[i].roots;
        auto& dep = out.dep[i];
        const auto root = [&](std::size_t v) {
            return std::all_of(members[v].begin(), members[v].end(), [&](int d) {
                return static_cast<std::size_t>(d) < roots.size() && roots[static_cast<std::size_t>(d)];
            });
        };
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
            const std::size_t x = *it;
            const char value = static_cast<char>(dep[x] != 0 || root(x));
            for (const auto edge : boost::make_iterator_range(boost::out_edges(x, graph))) {
                const std::size_t s = boost::target(edge, graph);
                dep[s] = static_cast<char>(dep[s] != 0 || value != 0);
            }
        }
    }
    return out;
}

// Builds the nodes of one data of one layer.
struct Node_builder {
    const Frames& caches;
    const Frames& quasi;
    const Dependencies& deps;
    int data = 0;
    bool discrete = false;
    bool linear = false;
    // The data's cluster, or -1.
    int cluster = -1;
    int layer = 0;

    // One key list (the layer's or a cycle's), its effective types and whether each key's
    // data is a root there.
    void build(const std::vector<Key>& keys, const std::vector<Type>& types, const std::vector<char>& roots, int cycle,
               int offset_index, bool cyclic, int lo, int hi, std::vector<Inter_frame_node>& out) const {
        const int n = static_cast<int>(keys.size());
        if (n == 0) return;
        const auto type = [&](int i) { return types[static_cast<std::size_t>((i % n + n) % n)]; };
        const auto join = [&](int k) {
            return requires_derivatives(type(k)) && spline_class(type(k)) == spline_class(type(k + 1));
        };
        int x = 0;
        if (join(n - 1)) {
            x = 0;
            for (int k = 0; k < n; ++k) {
                if (!join(k)) {
                    x = k + 1;
                    break;
                }
            }
        }
        int step = 0;
        while (step < n) {
            const int s = (x + step) % n;
            int e = s;
            while (step + 1 < n && join(e)) {
                ++step;
                e = (x + step) % n;
            }
            ++step;
            const bool last_of_cyclic = cyclic && s == n - 1;
            if (type(s) == kCycleMarker && !last_of_cyclic) continue;
            Inter_frame_node node;
            node.data = data;
            node.offset_index = offset_index;
            node.layer = layer;
            node.cycle = cycle;
            node.first_key = s;
            node.last_key = (e + 1) % n;
            const auto [open_left, open_right] = open_ends(keys, roots, node.first_key, node.last_key, lo, hi);
            populate_inter(node, discrete, linear, lo, hi, keys, open_left, open_right);
            if (cyclic) {
                if (node.left_frame < lo && n >= 2) node.left_frame = keys[n - 2].frame - (hi - lo - 1);
                if (node.right_frame >= hi && n >= 2) node.right_frame = keys[1].frame + (hi - lo - 1);
            }
            out.push_back(std::move(node));
        }
    }

    std::pair<bool, bool> open_ends(const std::vector<Key>& keys, const std::vector<char>& roots, int first_key,
                                    int last_key, int lo, int hi) const {
        if (discrete) return {false, false};
        const int n = static_cast<int>(keys.size());
        const auto closed = [](Type t) {
            return t == Type::STEP || t == Type::FIXED || t == kCycleMarker || t == Type::AI;
        };
        const int kp = first_key == 0 ? n - 1 : first_key - 1;
        bool left = false;
        if (!closed(keys[static_cast<std::size_t>(kp)].effective_interpolation) &&
            roots[static_cast<std::size_t>(kp)] == 0 && cluster >= 0) {
            const int f = keys[static_cast<std::size_t>(first_key)].frame;
            const int s = f == lo ? hi : f;
            left = deps.at(s - 1, cluster);
        }
        bool right = false;
        const Key& kd = keys[static_cast<std::size_t>(last_key)];
        if (!closed(kd.effective_interpolation) && roots[static_cast<std::size_t>(last_key)] == 0 && cluster >= 0) {
            const int s = kd.frame == hi - 1 ? lo : kd.frame + 1;
            right = deps.at(s, cluster);
        }
        return {left, right};
    }

    std::vector<Inter_frame_node> nodes(const Layer& layer_keys, const Layout& layout) const {
        std::vector<Inter_frame_node> out;
        for (std::size_t ci = 0; ci < layer_keys.cycles.size(); ++ci) {
            const Cycle& cycle = layer_keys.cycles[ci];
            const int p = cycle.active_end - cycle.active_first;
            if (p <= 0 || cycle.keys.empty()) {
                throw std::invalid_argument("a cycle of the layers has an empty pattern range");
            }
            int lo = cycle.active_first;
            int hi = cycle.active_end;
            int offset_index = -1;
            if (cycle.offset) {
                lo = cycle.keys.front().frame;
                hi = cycle.keys.back().frame + 1;
                const auto& ranks = cycle.offset->data_ranks;
                const auto it = std::lower_bound(ranks.begin(), ranks.end(), data);
                if (it != ranks.end() && *it == data) offset_index = static_cast<int>(it - ranks.begin());
            }
            const bool cyclic = offset_index != -1;
            const auto& keys = cycle.keys;
            const int n = static_cast<int>(keys.size());
            std::vector<Type> types(keys.size());
            std::vector<char> roots(keys.size());
            for (int i = 0; i < n; ++i) {
                const Key& k = keys[static_cast<std::size_t>(i)];
                roots[static_cast<std::size_t>(i)] = static_cast<char>(quasi.root(k.frame, data));
                if (cyclic && i == n - 1)
                    types[static_cast<std::size_t>(i)] = Type::STEP;
                else
                    types[static_cast<std::size_t>(i)] =
                        roots[static_cast<std::size_t>(i)] != 0 ? lin(k.effective_interpolation, linear) : kCycleMarker;
            }
            build(keys, types, roots, static_cast<int>(ci), offset_index, cyclic, lo, hi, out);
            for (int f = cycle.start; f < cycle.end; ++f) {
                if (f >= lo && f < hi) continue;
                if (!caches.root(f, data)) continue;
                const int q = lo + ((f - lo) % p + p) % p;
                Inter_frame_node copy;
                copy.data = data;
                copy.offset_index = offset_index;
                copy.layer = layer;
                copy.cycle = static_cast<int>(ci);
                if (offset_index != -1)
                    copy.sources = {keys.front().frame, q};
                else
                    copy.sources = {q};
                copy.targets = {f};
                copy.copy = 1;
                out.push_back(std::move(copy));
            }
        }
        const auto [lo, hi] = get_bounds(layer_keys, layout.frames.first, layout.frames.second);
        const auto& keys = layer_keys.keys;
        std::vector<Type> types(keys.size());
        std::vector<char> roots(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Key& k = keys[i];
            const bool root = k.cycle_end ? caches.root(k.frame + 1, data) : quasi.root(k.frame, data);
            roots[i] = static_cast<char>(root);
            if (k.cycle_end && k.frame + 1 >= hi)
                types[i] = kCycleMarker;
            else
                types[i] = root ? lin(k.effective_interpolation, linear) : kCycleMarker;
        }
        build(keys, types, roots, -1, -1, false, lo, hi, out);
        return out;
    }
};

}  // namespace

void populate_inter(Inter_frame_node& node, bool discrete, bool linear, int lo, int hi, const std::vector<Key>& keys,
                    bool open_left, bool open_right) {
    const int n = static_cast<int>(keys.size());
    const int period = hi - lo;
    const int c = node.first_key;
    const int last = node.last_key <= c ? node.last_key + n : node.last_key;
    const auto frame = [&](int i) {
        const int wraps = i >= 0 ? i / n : -((-i + n - 1) / n);
        return keys[static_cast<std::size_t>(i - wraps * n)].frame + wraps * period;
    };
    const auto type = [&](int i) { return keys[static_cast<std::size_t>(((i % n) + n) % n)].effective_interpolation; };
    const int e = frame(c);
    const int f = frame(last);
    const Type l = type(c);
    const Type y = lin(l, linear);
    const bool derivatives = !discrete && (y == Type::BEZIER || y == Type::LOW_AMPLITUDE_BEZIER || y == Type::FIXED ||
                                           y == Type::CLAMPED_BEZIER || y == Type::AI);
    const auto side = [&](Type w, int neighbour, int end, int outside) -> std::pair<Type, int> {
        switch (w) {
            case Type::BEZIER:
            case Type::LOW_AMPLITUDE_BEZIER:
                return {Type::BEZIER, neighbour};
            case Type::LINEAR:
                return {Type::LINEAR, neighbour};
            case Type::STEP:
                return {Type::STEP, end};
            case Type::FIXED:
            case Type::AI:
                return {fixed_or_ai(l) ? Type::BEZIER : Type::LINEAR, outside};
            case Type::CLAMPED_BEZIER:
                return {Type::CLAMPED_BEZIER, neighbour};
            default:
                return {Type::LINEAR, outside};
        }
    };
    std::pair<Type, int> left{Type::STEP, e};
    std::pair<Type, int> right{Type::STEP, f};
    if (derivatives) {
        left = open_left ? std::pair{Type::LINEAR, e - 1} : side(lin(type(c - 1), linear), frame(c - 1), e, e - 1);
        right = open_right ? std::pair{Type::LINEAR, f + 1} : side(lin(type(last), linear), frame(last + 1), f, f + 1);
    }
    node.left_kind = static_cast<std::uint8_t>(left.first);
    node.left_frame = left.second;
    node.right_kind = static_cast<std::uint8_t>(right.first);
    node.right_frame = right.second;
    node.forced_type = static_cast<std::uint8_t>(linear ? y : kCycleMarker);

    auto& sources = node.sources;
    sources.clear();
    if (fixed_or_ai(l)) {
        for (int x = e; x <= f; ++x) sources.push_back(fold(x, lo, period));
    } else {
        for (int i = c; i <= last; ++i) sources.push_back(fold(frame(i), lo, period));
    }
    if (sources.size() >= 2 && sources.front() == sources.back()) sources.pop_back();
    const int lf = fold(node.left_frame, lo, period);
    if (sources.empty() || (lf != sources.front() && lf != sources.back())) sources.insert(sources.begin(), lf);
    const int rf = fold(node.right_frame, lo, period);
    const bool taken = !sources.empty() &&
                       (rf == sources.back() || rf == sources.front() || (sources.size() >= 2 && rf == sources[1]));
    if (!taken) sources.push_back(rf);

    node.targets.clear();
    if (!fixed_or_ai(l)) {
        for (int i = c; i < last; ++i) {
            for (int x = frame(i) + 1; x < frame(i + 1); ++x) node.targets.push_back(fold(x, lo, period));
        }
    }
}

std::vector<Inter_frame_node> generate_inters(const std::vector<Frame_cache>& caches,
                                              const std::vector<Frame_cache>& quasi, const Layout& layout,
                                              const std::vector<std::vector<int>>& layer_data,
                                              const model::Topology& topology, const Data_cluster& clusters) {
    const int first = layout.frames.first;
    const Frames frames{&caches, first};
    const Frames quasi_frames{&quasi, first};
    const Dependencies deps = make_dependencies(caches, first, clusters);
    const auto& animated = topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    std::vector<Inter_frame_node> result;
    for (std::size_t li = 0; li < layer_data.size() && li < layout.layers.size(); ++li) {
        const auto& data = layer_data[li];
        if (data.empty()) continue;
        const Layer& layer = layout.layers[li];
        std::vector<std::vector<Inter_frame_node>> per_data(data.size());
        tbb::parallel_for(
            std::size_t{0}, data.size(),
            [&](std::size_t i) {
                const int d = data[i];
                if (d < 0 || static_cast<std::size_t>(d) >= animated.size())
                    throw std::out_of_range("view_interface::at");
                const model::Data& item = *animated[static_cast<std::size_t>(d)];
                Node_builder builder{frames, quasi_frames, deps};
                builder.data = d;
                builder.discrete = item.type == 0 || item.type == 1;
                builder.linear = item.explicitLinear;
                const auto cluster = clusters.cluster_of_data.find(d);
                builder.cluster = cluster == clusters.cluster_of_data.end() ? -1 : cluster->second;
                builder.layer = static_cast<int>(li);
                per_data[i] = builder.nodes(layer, layout);
            },
            tbb::simple_partitioner{});
        std::vector<std::size_t> offsets(data.size());
        std::size_t total = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            offsets[i] = result.size() + total;
            total += per_data[i].size();
        }
        result.resize(result.size() + total);
        tbb::parallel_for(std::size_t{0}, data.size(), [&](std::size_t i) {
            std::move(per_data[i].begin(), per_data[i].end(), result.begin() + static_cast<std::ptrdiff_t>(offsets[i]));
        });
    }
    std::sort(result.begin(), result.end(), [](const Inter_frame_node& a, const Inter_frame_node& b) {
        return a.data != b.data ? a.data < b.data : a.first_key < b.first_key;
    });
    return result;
}

std::vector<Inter_frame_node> generate_inters(const std::vector<Frame_cache>& caches,
                                              const std::vector<Frame_cache>& quasi, const Layout& layout,
                                              const model::Topology& topology, const Data_cluster& clusters) {
    std::vector<std::vector<int>> layer_data(layout.layers.size());
    const auto& animated = topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    for (std::size_t rank = 0; rank < animated.size(); ++rank) {
        const model::Data& data = *animated[rank];
        if (data.lerpMode == model::Data::Lerp_mode::Empty || !interpolated_type(data.type)) continue;
        const int position = detail::object_position(data.objectId, topology);
        const auto layer = static_cast<std::size_t>(layout.object_layers.at(static_cast<std::size_t>(position)));
        if (layer < layer_data.size()) layer_data[layer].push_back(static_cast<int>(rank));
    }
    const int first = layout.frames.first;
    const Frames frames{&caches, first};
    const Frames quasi_frames{&quasi, first};
    for (std::size_t li = 0; li < layer_data.size(); ++li) {
        if (layer_data[li].empty()) continue;
        validate_layer(layout.layers[li], layout, Validator(frames, quasi_frames, layer_data[li]));
    }
    return generate_inters(caches, quasi, layout, layer_data, topology, clusters);
}

}  // namespace domain::scene::interpolation
