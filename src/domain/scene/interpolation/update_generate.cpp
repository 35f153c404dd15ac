#include <atomic>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "domain/scene/interpolation/detail/lookup.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/partition_update_graph.h"
#include "domain/scene/interpolation/setting_values.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/model/update_description.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"

namespace domain::scene::interpolation {

namespace {

using Description = model::Update_description;
using Edge = Description::Hypergraph_edge;
using Index = std::unordered_map<hierarchy_update::HyperedgeId, int>;

Setting_container make_settings(const model::Topology& topology, const model::Update_descriptions& descriptions) {
    Setting_container settings;
    const auto& model_settings = topology.settings();
    for (const auto* setting : model_settings.bucket<model::setting_mode_rank_tag>(model::Setting::Mode::Static)) {
        settings.insert({setting->id, -1, Setting::Type::Static});
    }
    for (const auto* setting : model_settings.bucket<model::setting_mode_rank_tag>(model::Setting::Mode::Animation)) {
        settings.insert({setting->id, detail::object_position(setting->objectId, topology), Setting::Type::Dynamic});
    }
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& edge : description.setting_edges) {
            for (const auto& id : edge.outputs) {
                if (settings.find(id)) continue;
                settings.insert(
                    {id, detail::object_position(description.object_id, topology), Setting::Type::Temporary});
            }
        }
    }
    return settings;
}

std::vector<const Edge*> resolve_edges(const model::Update_descriptions& descriptions,
                                       const std::vector<hierarchy_update::HyperedgeId>& ids) {
    std::unordered_map<hierarchy_update::HyperedgeId, const Edge*> byId;
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& edge : description.hypergraph_edges) byId.emplace(edge.hyperedge_id, &edge);
    }
    std::vector<const Edge*> edges;
    edges.reserve(ids.size());
    for (const auto& id : ids) edges.push_back(byId.at(id));
    return edges;
}

void check_writes(const std::vector<const Edge*>& temporary, const std::vector<const Edge*>& regular,
                  const model::Topology& topology) {
    for (const Edge* edge : temporary) {
        for (const auto& leaf : rig_node::flatten(edge->output)) {
            const model::Data& data = *detail::find_data(leaf.id, topology).data;
            if (data.mode != model::Data::Mode::Temporary) {
                throw temporary_writes_to_regular_data(data.name, edge->function_name);
            }
        }
    }
    for (const Edge* edge : regular) {
        for (const auto& leaf : rig_node::flatten(edge->output)) {
            const model::Data& data = *detail::find_data(leaf.id, topology).data;
            if (data.mode == model::Data::Mode::Static) {
                throw regular_writes_to_static_data(data.name, edge->function_name);
            }
        }
    }
}

// The registered type of a stored function; the refusal names the type and the function so
// that the user can find the node in the rig graph.
const rig_node::Factory::Entry& rig_node_type(const rig_node::Factory::Map& factory, const Edge& edge) {
    const auto entry = factory.find(edge.function_name);
    if (entry == factory.end()) {
        throw std::out_of_range(
            fmt::format("unknown rig node type '{}' of function {}", edge.function_name, edge.hyperedge_id));
    }
    return entry->second;
}

const setting_node::Factory::Entry& setting_node_type(const setting_node::Factory::Map& factory,
                                                      const Description::Setting_edge& edge) {
    const auto entry = factory.find(edge.function_name);
    if (entry == factory.end()) {
        throw std::out_of_range(
            fmt::format("unknown setting node type '{}' of function {}", edge.function_name, edge.id));
    }
    return entry->second;
}

Data_graph load_data_graph(const Index& index, const std::vector<const Edge*>& edges, const model::Topology& topology,
                           model::Data::Mode mode, const rig_node::Factory::Map& factory) {
    std::vector<std::vector<int>> reads(topology.data().bucket<model::data_mode_rank_tag>(mode).size());
    std::vector<std::vector<int>> writes(edges.size());
    for (const Edge* edge : edges) {
        const int function = index.at(edge->hyperedge_id);
        for (const auto& leaf : rig_node::flatten(edge->input)) {
            const model::Data& data = *detail::find_data(leaf.id, topology).data;
            if (data.mode == mode)
                reads[static_cast<std::size_t>(detail::mode_rank(data, topology))].push_back(function);
        }
        for (const auto& leaf : rig_node::flatten(edge->output)) {
            const model::Data& data = *detail::find_data(leaf.id, topology).data;
            writes[static_cast<std::size_t>(function)].push_back(detail::mode_rank(data, topology));
        }
    }
    Data_graph graph;
    graph.arena =
        std::make_unique<boost::container::pmr::monotonic_buffer_resource>(std::max<std::size_t>(50 * edges.size(), 1));
    rig_node::Arena arena(graph.arena.get());
    graph.writes = rig_engine::make_adjacent(writes);
    graph.reads = rig_engine::make_adjacent(reads);
    graph.functions.reserve(edges.size());
    for (const Edge* edge : edges) {
        graph.functions.push_back(rig_node_type(factory, *edge).generator(topology, edge->input, edge->output, arena));
    }
    return graph;
}

// Reverse post-order of the selectors: each after the writers of the settings it reads.
std::vector<int> rig_selector_topological_sort(const std::vector<std::vector<int>>& writes,
                                               const std::vector<std::vector<int>>& readers) {
    enum Colour : unsigned char { white = 0, grey = 1, black = 4 };
    const int n = static_cast<int>(writes.size());
    std::vector<Colour> colour(static_cast<std::size_t>(n), white);
    std::vector<bool> written(readers.size(), false);
    std::vector<int> order(static_cast<std::size_t>(n));
    int slot = n;
    struct Frame {
        int node;
        bool is_setting;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](int selector) {
        colour[static_cast<std::size_t>(selector)] = grey;
        stack.push_back({selector, false, 0});
    };
    for (int root = 0; root < n; ++root) {
        if (colour[static_cast<std::size_t>(root)] != white) continue;
        enter(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (!top.is_setting) {
                const auto& out = writes[static_cast<std::size_t>(top.node)];
                if (top.next == out.size()) {
                    colour[static_cast<std::size_t>(top.node)] = black;
                    order[static_cast<std::size_t>(--slot)] = top.node;
                    stack.pop_back();
                    continue;
                }
                const int setting = out[top.next++];
                if (written[static_cast<std::size_t>(setting)]) throw rig_selector_multi_write(setting);
                written[static_cast<std::size_t>(setting)] = true;
                stack.push_back({setting, true, 0});
            } else {
                const auto& in = readers[static_cast<std::size_t>(top.node)];
                if (top.next == in.size()) {
                    stack.pop_back();
                    continue;
                }
                const int reader = in[top.next++];
                const Colour c = colour[static_cast<std::size_t>(reader)];
                if (c == grey) throw rig_engine::not_a_dag();
                if (c == white) enter(reader);
            }
        }
    }
    return order;
}

void collect_setting_ids(const Prepared_setting_argument&, const setting_node::Setting_argument& argument,
                         std::vector<common::GenericId<model::Setting>>& ids) {
    if (const auto* id = std::get_if<common::GenericId<model::Setting>>(&argument)) {
        ids.push_back(*id);
    } else if (const auto* array = std::get_if<std::vector<setting_node::Setting_argument_element>>(&argument)) {
        for (const auto& element : *array) {
            if (const auto* inner = std::get_if<common::GenericId<model::Setting>>(&element)) ids.push_back(*inner);
        }
    }
}

Setting_graph load_setting_graph(const Setting_container& settings, const Index& index,
                                 const model::Update_descriptions& descriptions, const model::Topology& topology,
                                 const setting_node::Factory::Map& factory) {
    Setting_graph graph;
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& leaf : description.setting_leaves) {
            Setting_graph::Leaf compiled{settings.position(leaf.setting), {}};
            for (const auto& id : leaf.hyper_edges) {
                if (const auto it = index.find(id); it != index.end()) compiled.functions.push_back(it->second);
            }
            graph.leaves.push_back(std::move(compiled));
        }
    }
    std::vector<Setting_graph::Selector> selectors;
    std::vector<std::vector<int>> writes;
    std::vector<std::vector<int>> readers(settings.size());
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& edge : description.setting_edges) {
            const int self = static_cast<int>(selectors.size());
            Setting_graph::Selector selector;
            std::vector<common::GenericId<model::Setting>> read_ids;
            for (const auto& argument : edge.arguments) {
                selector.arguments.push_back(prepare_setting_arg(argument, settings, topology));
                collect_setting_ids(selector.arguments.back(), argument, read_ids);
            }
            std::vector<int> written;
            for (const auto& id : edge.outputs) {
                const int position = settings.position(id);
                selector.outputs.push_back(settings.type_rank(position));
                written.push_back(position);
            }
            selector.function = setting_node_type(factory, edge).function;
            selector.object = detail::object_position(description.object_id, topology);
            for (const auto& id : read_ids) readers[static_cast<std::size_t>(settings.position(id))].push_back(self);
            writes.push_back(std::move(written));
            selectors.push_back(std::move(selector));
        }
    }
    std::vector<int> order;
    try {
        order = rig_selector_topological_sort(writes, readers);
    } catch (const rig_engine::not_a_dag&) {
        throw rig_selector_not_a_dag();
    }
    graph.selectors.reserve(order.size());
    for (int i : order) graph.selectors.push_back(std::move(selectors[static_cast<std::size_t>(i)]));
    return graph;
}

std::atomic<std::uint64_t> generations{0};

}  // namespace

Update generate_update(const model::Topology& topology, const rig_node::Rig_context& context) {
    Update update = generate_update(topology, hierarchy_update::convert(topology), context);
    update.generation = ++generations;
    return update;
}

Update generate_update(const model::Topology& topology, const model::Update_descriptions& descriptions,
                       const rig_node::Rig_context& context) {
    return generate_update(topology, descriptions, context, rig_node::Factory::instance(),
                           setting_node::Factory::instance());
}

Update generate_update(const model::Topology& topology, const model::Update_descriptions& descriptions,
                       const rig_node::Rig_context& context, const rig_node::Factory::Map& rig_nodes,
                       const setting_node::Factory::Map& setting_nodes) {
    Setting_container settings = make_settings(topology, descriptions);
    Update_graph_partition partition = partition_update_graph(topology, descriptions);
    const auto regular = resolve_edges(descriptions, partition.regular_ids);
    const auto temporary = resolve_edges(descriptions, partition.temporary_ids);
    check_writes(temporary, regular, topology);
    Data_graph data_graph =
        load_data_graph(partition.regular_index, regular, topology, model::Data::Mode::Animation, rig_nodes);
    Data_graph temporary_graph =
        load_data_graph(partition.temporary_index, temporary, topology, model::Data::Mode::Temporary, rig_nodes);
    Setting_graph setting_graph =
        load_setting_graph(settings, partition.regular_index, descriptions, topology, setting_nodes);
    Setting_graph temporary_setting_graph =
        load_setting_graph(settings, partition.temporary_index, descriptions, topology, setting_nodes);

    Update update;
    update.settings = std::move(settings);
    update.regular_ids = std::move(partition.regular_ids);
    update.temporary_ids = std::move(partition.temporary_ids);
    update.regular_index = std::move(partition.regular_index);
    update.temporary_index = std::move(partition.temporary_index);
    update.data_graph = std::move(data_graph);
    update.temporary_data_graph = std::move(temporary_graph);
    update.setting_graph = std::move(setting_graph);
    update.temporary_setting_graph = std::move(temporary_setting_graph);
    update.context = context;
    return update;
}

}  // namespace domain::scene::interpolation
