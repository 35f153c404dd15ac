#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "common/generic_id.h"
#include "domain/scene/interpolation/data_cluster_edge.h"

namespace domain::scene {

namespace model {
struct Data;
}

// Tag of the clusters' index by cluster id.
struct byCluster {};

// The cluster one data belongs to.
struct DataCluster {
    common::GenericId<model::Data> dataId;
    int clusterId = 0;
};

// The user's description of a scene's data clusters, kept in the model's topology.
class DataClustersSource {
public:
    // A dependency from cluster first to cluster second.
    using Edge = DataClusterEdge;

    struct byDataId {};
    using Datas = boost::multi_index_container<
        DataCluster,
        boost::multi_index::indexed_by<
            boost::multi_index::hashed_unique<
                boost::multi_index::tag<byDataId>,
                boost::multi_index::member<DataCluster, common::GenericId<model::Data>, &DataCluster::dataId>,
                std::hash<common::GenericId<model::Data>>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<byCluster>,
                boost::multi_index::member<DataCluster, int, &DataCluster::clusterId>>>>;

    // Which cluster each data belongs to (at most one each).
    Datas datas;
    // Dependencies between clusters, in insertion order.
    std::vector<Edge> edges;
    // Cluster id to display name.
    std::unordered_map<int, std::string> names;

    // Exchanges the data entries, edges and names with other.
    void swap(DataClustersSource& other) noexcept {
        datas.swap(other.datas);
        edges.swap(other.edges);
        names.swap(other.names);
    }

    // True when no data belongs to a cluster, whatever edges and names hold.
    bool isEmpty() const { return datas.empty(); }
};

}  // namespace domain::scene
