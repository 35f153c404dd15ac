#include "domain/scene/interpolation/object_interpolator.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include <boost/container/small_vector.hpp>
#include <boost/range/iterator_range.hpp>
#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/detail/node_runs.h"
#include "domain/scene/interpolation/detail/value_compare.h"
#include "domain/scene/interpolation/frame_cache.h"
#include "domain/scene/interpolation/inter_frame_apply.h"
#include "domain/scene/interpolation/inter_frame_generate.h"
#include "domain/scene/interpolation/interpolator_steps.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/model/update_description.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"

namespace domain::scene::interpolation {

namespace {

constexpr float kTolerance = 1e-6f;

bool same_velocity(const layers::VelocityValue& a, const layers::VelocityValue& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, math::Rotation>) {
                return x.angles() == y.angles();
            } else {
                return x == y;
            }
        },
        a);
}

bool same_section(const layers::layer::Section& a, const layers::layer::Section& b) {
    const auto& ka = a.key;
    const auto& kb = b.key;
    if (!(ka.common == kb.common) || ka.tangents != kb.tangents || ka.label != kb.label ||
        ka.settingsValues != kb.settingsValues || ka.left_weight_velocity != kb.left_weight_velocity ||
        ka.right_weight_velocity != kb.right_weight_velocity || ka.velocities.size() != kb.velocities.size())
        return false;
    for (auto i = ka.velocities.begin(), j = kb.velocities.begin(); i != ka.velocities.end(); ++i, ++j) {
        if (i->first != j->first || !same_velocity(i->second.first, j->second.first) ||
            !same_velocity(i->second.second, j->second.second))
            return false;
    }
    const auto& ia = a.interval;
    const auto& ib = b.interval;
    return ia.common == ib.common && ia.interpolation == ib.interpolation && ia.settingsValues == ib.settingsValues &&
           ia.description_for_ai_interpolation == ib.description_for_ai_interpolation;
}

bool same_sections(const std::map<layers::Frame, layers::layer::Section>& a,
                   const std::map<layers::Frame, layers::layer::Section>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && same_section(x.second, y.second);
           });
}

std::vector<model::Data> data_records(const model::Topology& topology) {
    const auto& sequence = topology.data().get<domain::index::Sequence>();
    return {sequence.begin(), sequence.end()};
}

// The cluster memberships and dependency edges, in graph order.
struct Cluster_shape {
    std::unordered_map<int, int> cluster_of_data;
    std::vector<int> vertices;
    std::vector<std::pair<std::size_t, std::size_t>> edges;

    explicit Cluster_shape(const Data_cluster& clusters) : cluster_of_data(clusters.cluster_of_data) {
        const auto& graph = clusters.graph;
        for (const auto v : boost::make_iterator_range(boost::vertices(graph))) {
            vertices.push_back(graph[v]);
            for (const auto e : boost::make_iterator_range(boost::out_edges(v, graph)))
                edges.emplace_back(v, boost::target(e, graph));
        }
    }
    friend bool operator==(const Cluster_shape&, const Cluster_shape&) = default;
};

}  // namespace

// What a call builds before evaluating, and the inputs it was built from.
struct Object_interpolator::Plan {
    std::map<layers::Frame, layers::layer::Section> sections;
    std::vector<std::byte> settings;
    Relax_settings relax;
    const model::Topology* topology = nullptr;
    std::vector<model::Data> data;
    std::size_t objects = 0;
    Cluster_shape clusters;

    Layout layout;
    std::vector<Inter_frame_node> inters;
    std::vector<std::vector<int>> roots;
    std::vector<rig_engine::Level> levels;

    bool built_from(const model::Topology& t, const std::vector<std::byte>& s, const layers::Layer& layer,
                    const Data_cluster& c, const Relax_settings& r) const {
        return topology == &t && relax.relaxChainIterations == r.relaxChainIterations &&
               relax.legacyRelaxation == r.legacyRelaxation && settings == s && objects == t.objects().size() &&
               same_sections(sections, layer.sections) && same_data(t) && clusters == Cluster_shape(c);
    }
    bool same_data(const model::Topology& t) const {
        const auto& sequence = t.data().get<domain::index::Sequence>();
        return std::equal(data.begin(), data.end(), sequence.begin(), sequence.end());
    }
};

Object_interpolator::Object_interpolator(Object_interpolator&&) noexcept = default;
Object_interpolator& Object_interpolator::operator=(Object_interpolator&&) noexcept = default;
Object_interpolator::~Object_interpolator() = default;

model::Update_descriptions extract_descriptions(const model::Update_descriptions& descriptions,
                                                const common::GenericId<model::ModelObject>& object) {
    const auto& sequence = descriptions.get<domain::index::Sequence>();
    std::unordered_map<hierarchy_update::HyperedgeId, std::vector<std::size_t>> by_edge;
    std::unordered_map<common::GenericId<model::Setting>, std::vector<std::size_t>> by_setting;
    std::size_t start = sequence.size();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const auto& d = sequence[i];
        if (start == sequence.size() && d.object_id == object) start = i;
        for (const auto& edge : d.hypergraph_edges) by_edge[edge.hyperedge_id].push_back(i);
        for (const auto& edge : d.setting_edges) {
            for (const auto& output : edge.outputs) by_setting[output].push_back(i);
        }
    }
    model::Update_descriptions reduced;
    if (start == sequence.size()) return reduced;
    std::vector<char> visited(sequence.size(), 0);
    boost::container::small_vector<std::size_t, 64> stack{start};
    const auto push_setting = [&](const common::GenericId<model::Setting>& id) {
        const auto it = by_setting.find(id);
        if (it != by_setting.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
    };
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        if (visited[i]) continue;
        visited[i] = 1;
        const auto& d = sequence[i];
        for (const auto& edge : d.setting_edges) {
            for (const auto& argument : edge.arguments) {
                if (const auto* id = std::get_if<common::GenericId<model::Setting>>(&argument)) push_setting(*id);
                if (const auto* array = std::get_if<std::vector<setting_node::Setting_argument_element>>(&argument)) {
                    for (const auto& element : *array) {
                        if (const auto* id = std::get_if<common::GenericId<model::Setting>>(&element))
                            push_setting(*id);
                    }
                }
            }
        }
        for (const auto& leaf : d.setting_leaves) {
            for (const auto& edge : leaf.hyper_edges) {
                const auto it = by_edge.find(edge);
                if (it != by_edge.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
            }
        }
    }
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (visited[i]) reduced.get<domain::index::Sequence>().push_back(sequence[i]);
    }
    return reduced;
}

Object_interpolator::Object_interpolator(const common::GenericId<model::ModelObject>& object,
                                         const model::Topology& topology, const layers::Layers& source,
                                         const assets::AssetsManager& assets)
    : layers(source) {
    init(object, topology, hierarchy_update::convert(topology), assets, nullptr, nullptr);
}

Object_interpolator::Object_interpolator(const common::GenericId<model::ModelObject>& object,
                                         const model::Topology& topology,
                                         const model::Update_descriptions& descriptions, const layers::Layers& source,
                                         const assets::AssetsManager& assets, const rig_node::Factory::Map& rig_nodes,
                                         const setting_node::Factory::Map& setting_nodes)
    : layers(source) {
    init(object, topology, descriptions, assets, &rig_nodes, &setting_nodes);
}

void Object_interpolator::init(const common::GenericId<model::ModelObject>& object, const model::Topology& topology,
                               const model::Update_descriptions& descriptions, const assets::AssetsManager& assets,
                               const rig_node::Factory::Map* rig_nodes,
                               const setting_node::Factory::Map* setting_nodes) {
    const auto reduced = extract_descriptions(descriptions, object);
    rig_node::Rig_context context;
    context.assets = &assets;
    update = rig_nodes != nullptr ? generate_update(topology, reduced, context, *rig_nodes, *setting_nodes)
                                  : generate_update(topology, reduced, context);
    std::unordered_set<common::GenericId<model::ModelObject>> kept;
    for (const auto& d : reduced.get<domain::index::Sequence>()) kept.insert(d.object_id);
    for (auto& [id, layer] : layers.layers.layerById) {
        std::erase_if(layer.obj_ids, [&](const auto& o) { return !kept.contains(o); });
    }
    std::erase_if(layers.layers.layerIdByObject, [&](const auto& entry) { return !kept.contains(entry.first); });
    // Empty layers go, then the folders they leave empty (the root stays).
    std::vector<Guid> empty;
    for (const auto& [id, layer] : layers.layers.layerById) {
        if (layer.obj_ids.empty()) empty.push_back(id);
    }
    for (const auto& id : empty) {
        const Guid parent = layers.layers.layerById.at(id).header.parent;
        layers.layers.layerById.erase(id);
        const auto folder = layers.folders.find(parent);
        if (folder != layers.folders.end()) folder->second.eraseChild(id);
    }
    for (bool again = true; again;) {
        again = false;
        for (auto it = layers.folders.begin(); it != layers.folders.end(); ++it) {
            if (it->first == layers.root_id || !it->second.isEmpty()) continue;
            const auto parent = layers.folders.find(it->second.header.parent);
            if (parent != layers.folders.end()) parent->second.eraseChild(it->first);
            layers.folders.erase(it);
            again = true;
            break;
        }
    }
    layer_id = layers.layers.layerIdByObjIdOrNull(object);
}

void Object_interpolator::interpolate(const model::Animation_frames& source, model::Animation_frames& target,
                                      const model::Topology& topology, const std::vector<std::byte>& settings,
                                      const model::Data_value_storage& statics, const layers::Layer& layer,
                                      const layers::special::VelocitiesForInterpolator& tangents,
                                      const Data_cluster& clusters, boost::container::vector<bool>& changed,
                                      const Relax_settings& relax_settings) const {
    if (source.size() != target.size()) {
        throw std::invalid_argument("the object interpolator needs source and target of one length");
    }
    if (!plan_ || !plan_->built_from(topology, settings, layer, clusters, relax_settings)) {
        plan_ = {};
        layers::Layers copy = layers;
        copy.layers.at(layer_id).sections = layer.sections;
        Layout layout = generate_layout(copy, topology);
        std::vector<Frame_cache> caches;
        std::vector<Frame_cache> quasi;
        generate_frame_cache(caches, settings, copy, topology, update, layout, relax_settings);
        generate_quasi_frame_cache(quasi, settings, copy, topology, update, layout, relax_settings);
        auto inters = generate_inters(caches, quasi, layout, topology, clusters);
        std::vector<rig_engine::Inter_frame_node> nodes;
        nodes.reserve(inters.size());
        for (const auto& node : inters) nodes.push_back({node.data, node.sources, node.targets});
        std::vector<const rig_engine::Frame_mask*> masks;
        std::vector<const std::vector<int>*> rigs;
        for (const auto& cache : caches) {
            masks.push_back(&cache.roots);
            rigs.push_back(&cache.rig);
        }
        const auto identity = [](int f) { return f; };
        auto roots = rig_engine::make_animation_roots(masks, nodes, identity);
        auto levels = rig_engine::inter_graph_topological_sort(roots, rigs, nodes, update.data_graph.writes,
                                                               update.data_graph.reads, identity, false);
        plan_ = common::PimplPtr<Plan>::make(
            Plan{layer.sections, settings, relax_settings, &topology, data_records(topology), topology.objects().size(),
                 Cluster_shape(clusters), std::move(layout), std::move(inters), std::move(roots), std::move(levels)});
    }
    const Layout& layout = plan_->layout;
    const auto& inters = plan_->inters;
    const auto& roots = plan_->roots;
    const auto& levels = plan_->levels;

    const auto& data = topology.data();
    const auto& animated = data.bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation);
    std::vector<std::size_t> ranks(animated.size());
    for (std::size_t d = 0; d < animated.size(); ++d) ranks[d] = data.rank<model::data_type_rank_tag>(*animated[d]);
    changed.resize(target.size(), false);
    const std::size_t size = target.size();
    // Nodes of one group may flag one frame together.
    auto flags = std::make_unique<std::atomic<bool>[]>(size);
    for (std::size_t f = 0; f < size; ++f) flags[f].store(changed[f], std::memory_order_relaxed);
    const auto differs = [&](int f, int d) {
        const auto i = static_cast<std::size_t>(f);
        const auto type = static_cast<std::size_t>(animated[static_cast<std::size_t>(d)]->type);
        return !detail::equal_values(target.at(i), source.at(i), type, ranks[static_cast<std::size_t>(d)], kTolerance);
    };
    for (std::size_t f = 0; f < roots.size() && f < size; ++f) {
        for (const int d : roots[f]) {
            if (differs(static_cast<int>(f), d)) flags[f].store(true, std::memory_order_relaxed);
        }
    }
    std::size_t s = size;
    for (std::size_t f = 0; f < size; ++f) {
        if (flags[f].load(std::memory_order_relaxed)) {
            s = f;
            break;
        }
    }
    for (const auto& level : levels) {
        for (std::size_t f = s; f < size && f < level.rig_nodes.size(); ++f) {
            if (!flags[f].load(std::memory_order_relaxed)) continue;
            const auto& functions = level.rig_nodes[f];
            if (functions.empty()) continue;
            auto& frame = target[f];
            const model::Data_value_source in{model::Data_value_view(statics), model::Data_value_view(frame), {}};
            const model::Data_value_sink out{nullptr, &frame, nullptr};
            for (const int r : functions)
                update.data_graph.functions.at(static_cast<std::size_t>(r))(in, out, update.context);
        }
        for (const auto& group : level.inter_frame_waves) {
            const detail::Node_runs runs(group, inters, [&](int d) {
                return d >= 0 && static_cast<std::size_t>(d) < animated.size() &&
                       animated[static_cast<std::size_t>(d)]->period;
            });
            tbb::parallel_for(std::size_t{0}, runs.size(), [&](std::size_t r) {
                runs.run(r, [&](std::size_t i) {
                    const auto& node = inters.at(static_cast<std::size_t>(group[i]));
                    if (node.data < 0 || static_cast<std::size_t>(node.data) >= animated.size())
                        throw std::out_of_range("view_interface::at");
                    const model::Data& item = *animated[static_cast<std::size_t>(node.data)];
                    const int rank = static_cast<int>(ranks[static_cast<std::size_t>(node.data)]);
                    apply_periodic_filter(rank, item, node, layout, target);
                    apply_inter_frame(rank, item, node, layout, tangents, target);
                    for (const auto* frames : {&node.targets, &node.sources}) {
                        for (const int f : *frames) {
                            if (f >= 0 && static_cast<std::size_t>(f) < size && differs(f, node.data))
                                flags[static_cast<std::size_t>(f)].store(true, std::memory_order_relaxed);
                        }
                    }
                });
            });
        }
    }
    for (std::size_t f = 0; f < size; ++f) changed[f] = flags[f].load(std::memory_order_relaxed);
}

}  // namespace domain::scene::interpolation
