#include "domain/scene/text_of_exception.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/partition_update_graph.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene {

namespace {

using model::Data;
using model::Topology;
using Edge = model::Update_description::Hypergraph_edge;

const std::vector<const model::DataContainer::node_type*>& dataOfMode(Data::Mode mode, const Topology& topology) {
    return topology.data().bucket<model::data_mode_rank_tag>(mode);
}

const Data& dataByModeRank(int rank, Data::Mode mode, const Topology& topology) {
    return model::access::data::getByModeRank(static_cast<std::uint64_t>(static_cast<std::int64_t>(rank)), mode,
                                              topology);
}

const model::ModelObject& objectById(const common::GenericId<model::ModelObject>& id, const Topology& topology) {
    return model::access::model_object::get(id, topology);
}

// The functions of mode in evaluation order.
std::vector<Edge> hypergraphEdgeDescriptions(const Topology& topology, Data::Mode mode) {
    const auto descriptions = hierarchy_update::convert(topology);
    const auto partition = interpolation::partition_update_graph(topology, descriptions);
    std::unordered_map<hierarchy_update::HyperedgeId, const Edge*> byId;
    for (const auto& description : descriptions.get<domain::index::Sequence>()) {
        for (const auto& edge : description.hypergraph_edges) {
            byId.emplace(edge.hyperedge_id, &edge);
        }
    }
    const auto& ids = mode == Data::Mode::Temporary ? partition.temporary_ids : partition.regular_ids;
    std::vector<Edge> result;
    result.reserve(ids.size());
    for (const auto& id : ids) {
        result.push_back(*byId.at(id));
    }
    return result;
}

std::string pathNames(const hierarchy_update::NodeId& node, const Topology& topology) {
    const auto& graph = topology.hierarchyUpdate();
    std::string text;
    // The path runs from the node's parent outwards; the text names the containers from the
    // outermost in, without the graph's own root group.
    auto path = graph.getPath(node);
    std::reverse(path.begin(), path.end());
    for (const auto& item : path) {
        if (const auto* group = std::get_if<hierarchy_update::GroupId>(&item); group && *group == graph.root_group_id) {
            continue;
        }
        if (!text.empty()) {
            text += "->";
        }
        if (const auto* group = std::get_if<hierarchy_update::GroupId>(&item)) {
            text += graph.groupById(*group).name;
        } else {
            text += objectById(std::get<hierarchy_update::ObjectId>(item), topology).name;
        }
    }
    return text;
}

std::string writersMessage(const std::vector<int>& writers, const Topology& topology, Data::Mode mode) {
    if (writers.empty()) {
        return {};
    }
    const auto functions = hypergraphEdgeDescriptions(topology, mode);
    std::string text;
    for (int index : writers) {
        const auto& function = functions.at(static_cast<std::size_t>(index));
        text += fmt::format("\nfunction: {}->'{}'", pathNames(function.hyperedge_id, topology), function.name);
    }
    return text;
}

std::string cycleText(const rig_engine::not_a_dag::Cycle& cycle, std::string_view title, Data::Mode mode,
                      const Topology& topology) {
    std::string text = fmt::format("{}\n", title);
    const auto& datas = dataOfMode(mode, topology);
    const auto functions = hypergraphEdgeDescriptions(topology, mode);
    for (const auto& [unused, node] : cycle) {
        if (const auto* data = std::get_if<rig_engine::not_a_dag::Data_node>(&node)) {
            if (data->data < 0 || static_cast<std::size_t>(data->data) >= datas.size()) {
                throw std::out_of_range("view_interface::at");
            }
            const Data& d = *datas[static_cast<std::size_t>(data->data)];
            text += fmt::format("node    : {}->'{}'\n", pathNames(d.id, topology), d.name);
        } else if (const auto* inter = std::get_if<rig_engine::not_a_dag::Inter_edge>(&node)) {
            text += fmt::format("inter edge: [{}, {}]\n", inter->first_frame, inter->last_frame);
        } else {
            const auto& edge = std::get<rig_engine::not_a_dag::Rig_edge>(node);
            const auto& function = functions.at(static_cast<std::size_t>(edge.rig_node));
            text += fmt::format("function: {}->'{}'\n", pathNames(function.hyperedge_id, topology), function.name);
        }
    }
    return text;
}

// A text built by build, or the sentence with the reason when names cannot be resolved.
template <class Build>
std::string withShortForm(std::string_view sentence, Build build) {
    try {
        return build();
    } catch (const std::exception& e) {
        return fmt::format("{}; {}", sentence, e.what());
    }
}

std::string relaxText(const interpolation::relax_not_a_tree& e, const Topology& topology) {
    constexpr std::string_view sentence = "error in rigid body dependencies; dependencies do not form a tree";
    if (e.rigidBody.isNull()) {
        return fmt::format("{}; cycle", sentence);
    }
    return withShortForm(sentence, [&] {
        const auto& body = model::access::behaviour::get(e.rigidBody, topology);
        return fmt::format("{0}; rigidBody: '{1}'", sentence, objectById(body.objectId, topology).name);
    });
}

}  // namespace

std::string textOfException(std::exception_ptr exception, const Topology& topology) {
    if (!exception) {
        return "unknown error";
    }
    try {
        std::rethrow_exception(exception);
    } catch (const interpolation::rig_not_a_dag& e) {
        constexpr std::string_view title = "Cycle in data dependency graph";
        return withShortForm(title, [&] { return cycleText(e.cycle, title, e.mode, topology); });
    } catch (const interpolation::interpolation_not_a_dag& e) {
        constexpr std::string_view title = "Cycle in update dependency graph";
        return withShortForm(title, [&] { return cycleText(e.cycle, title, Data::Mode::Animation, topology); });
    } catch (const interpolation::interpolation_root_is_changed& e) {
        constexpr std::string_view sentence = "interpolation root is changed";
        return withShortForm(sentence, [&] {
            const auto& data = dataByModeRank(e.id, Data::Mode::Animation, topology);
            return fmt::format("{0}: '{1}.{2}'; frame: {3}", sentence, objectById(data.objectId, topology).name,
                               data.name, e.frame_no);
        });
    } catch (const interpolation::rig_multi_write& e) {
        constexpr std::string_view sentence = "several functions write into a single data in dependency graph";
        return withShortForm(sentence, [&] {
            const auto& data = dataByModeRank(e.data, e.mode, topology);
            return fmt::format("{0}: '{1}.{2}'{3}", sentence, objectById(data.objectId, topology).name, data.name,
                               writersMessage(e.writers, topology, e.mode));
        });
    } catch (const interpolation::interpolation_multi_write& e) {
        constexpr std::string_view sentence = "several functions write into a single data in update dependency graph";
        return withShortForm(sentence, [&] {
            const auto& data = dataByModeRank(e.id, Data::Mode::Animation, topology);
            return fmt::format("{0}: '{1}.{2}'; frame: {3}{4}", sentence, objectById(data.objectId, topology).name,
                               data.name, e.frame_no, writersMessage(e.writers, topology, Data::Mode::Animation));
        });
    } catch (const interpolation::relax_not_a_tree& e) {
        return relaxText(e, topology);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace domain::scene
