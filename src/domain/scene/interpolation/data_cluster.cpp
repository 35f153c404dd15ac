#include "domain/scene/interpolation/data_cluster.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <boost/graph/strong_components.hpp>

#include "domain/scene/interpolation/data_cluster_cycles.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

namespace detail {

std::vector<std::vector<std::size_t>> elementaryCycles(const Data_cluster::Graph& graph, std::size_t limit) {
    const std::size_t n = boost::num_vertices(graph);
    std::vector<std::vector<std::size_t>> cycles;
    if (n == 0 || limit == 0) return cycles;

    // Parallel edges lead to the same paths: each successor once, in out-edge order.
    std::vector<std::vector<std::size_t>> successors(n);
    std::vector<std::vector<std::size_t>> predecessors(n);
    {
        constexpr std::size_t none = static_cast<std::size_t>(-1);
        std::vector<std::size_t> listedBy(n, none);
        for (std::size_t v = 0; v < n; ++v) {
            for (const auto& edge : boost::make_iterator_range(boost::out_edges(v, graph))) {
                const std::size_t w = boost::target(edge, graph);
                if (listedBy[w] == v) continue;
                listedBy[w] = v;
                successors[v].push_back(w);
                predecessors[w].push_back(v);
            }
        }
    }
    std::vector<std::size_t> component(n);
    boost::strong_components(
        graph, boost::make_iterator_property_map(component.begin(), boost::get(boost::vertex_index, graph)));

    std::vector<char> blocked(n, 0);
    std::vector<std::vector<std::size_t>> blockers(n);
    std::vector<char> closesCycle(n, 0);
    std::vector<std::size_t> path;
    struct Step {
        std::size_t vertex;
        std::size_t next;
        bool found;
    };
    std::vector<Step> steps;
    std::vector<std::size_t> touched;
    std::vector<std::size_t> unblocking;

    for (std::size_t s = 0; s < n; ++s) {
        // Cycles whose smallest vertex is s lie in s's component, among the vertices above s.
        const auto inScope = [&](std::size_t w) { return w > s && component[w] == component[s]; };
        if (std::none_of(successors[s].begin(), successors[s].end(), inScope) ||
            std::none_of(predecessors[s].begin(), predecessors[s].end(), inScope)) {
            continue;
        }
        for (std::size_t p : predecessors[s]) closesCycle[p] = 1;
        const auto enter = [&](std::size_t v, bool found) {
            blocked[v] = 1;
            touched.push_back(v);
            path.push_back(v);
            steps.push_back({v, 0, found});
        };
        enter(s, false);
        while (!steps.empty()) {
            Step& top = steps.back();
            if (top.next < successors[top.vertex].size()) {
                const std::size_t w = successors[top.vertex][top.next++];
                if (!inScope(w) || blocked[w]) continue;
                // Reported on reaching the path's last vertex, before the path grows further.
                const bool found = closesCycle[w] != 0;
                enter(w, found);
                if (found) {
                    cycles.push_back(path);
                    if (cycles.size() == limit) return cycles;
                }
                continue;
            }
            const Step done = top;
            steps.pop_back();
            path.pop_back();
            if (done.found) {
                unblocking.push_back(done.vertex);
                while (!unblocking.empty()) {
                    const std::size_t x = unblocking.back();
                    unblocking.pop_back();
                    if (!blocked[x]) continue;
                    blocked[x] = 0;
                    unblocking.insert(unblocking.end(), blockers[x].begin(), blockers[x].end());
                    blockers[x].clear();
                }
                if (!steps.empty()) steps.back().found = true;
            } else {
                // Stays blocked until a vertex it leads to takes part in a cycle.
                for (std::size_t w : successors[done.vertex]) {
                    if (!inScope(w)) continue;
                    auto& list = blockers[w];
                    if (std::find(list.begin(), list.end(), done.vertex) == list.end()) list.push_back(done.vertex);
                }
            }
        }
        for (std::size_t v : touched) {
            blocked[v] = 0;
            blockers[v].clear();
        }
        touched.clear();
        for (std::size_t p : predecessors[s]) closesCycle[p] = 0;
    }
    return cycles;
}

}  // namespace detail

namespace {

// Enumerating every cycle can take exponential time and text; the first ones show the fault.
constexpr std::size_t kListedCycles = 32;

}  // namespace

std::unique_ptr<Data_cluster> makeDataClustersContainer(const model::Topology& topology) {
    const DataClustersSource& source = topology.dataClusters();
    auto container = std::make_unique<Data_cluster>();
    std::set<int> memberClusters;
    for (const DataCluster& membership : source.datas) {
        const auto rank = static_cast<int>(model::access::mode_rank::get(membership.dataId, topology));
        container->cluster_of_data[rank] = membership.clusterId;
        memberClusters.insert(membership.clusterId);
    }
    // Cluster ids come from files: a table maps them to vertices, so gaps, negative or huge
    // ids neither attach edges to other clusters nor allocate vertices for ids in between.
    auto& graph = container->graph;
    std::map<int, std::size_t> vertexOf;
    const auto vertex = [&](int clusterId) {
        const auto [it, added] = vertexOf.emplace(clusterId, 0);
        if (added) it->second = boost::add_vertex(clusterId, graph);
        return it->second;
    };
    for (int clusterId : memberClusters) vertex(clusterId);
    for (const auto& edge : source.edges) boost::add_edge(vertex(edge.first), vertex(edge.second), graph);

    const auto cycles = detail::elementaryCycles(graph, kListedCycles);
    if (cycles.empty()) return container;
    std::vector<std::vector<std::string>> named;
    named.reserve(cycles.size());
    for (const auto& cycle : cycles) {
        auto& names = named.emplace_back();
        for (std::size_t v : cycle) {
            const int clusterId = graph[v];
            const auto found = source.names.find(clusterId);
            // An unnamed cluster is shown by its number rather than failing the message.
            names.push_back(found != source.names.end() ? found->second : std::to_string(clusterId));
        }
    }
    throw data_cluster_not_a_dag(named);
}

}  // namespace domain::scene::interpolation
