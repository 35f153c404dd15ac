#pragma once

#include <memory>
#include <unordered_map>

#include <boost/graph/adjacency_list.hpp>

namespace domain::scene::model {
class Topology;
}  // namespace domain::scene::model

namespace domain::scene::interpolation {

// The evaluation form of the data clusters: which cluster each data belongs to, and which
// cluster depends on which.
class Data_cluster {
public:
    // Dependencies between clusters; each vertex carries its cluster id.
    using Graph = boost::adjacency_list<boost::listS, boost::vecS, boost::directedS, int>;

    // Data rank within its mode → cluster id.
    std::unordered_map<int, int> cluster_of_data;
    // One vertex per cluster id: first those with members, ascending, then ids only edges
    // name, in the order the edges name them.
    Graph graph;
};

// The clusters of the topology's cluster source. Throws data_cluster_not_a_dag listing at most
// 32 of the graph's cycles (of two clusters or more), and the model's "data({}) not found"
// for a member the topology lacks.
std::unique_ptr<Data_cluster> makeDataClustersContainer(const model::Topology& topology);

}  // namespace domain::scene::interpolation
