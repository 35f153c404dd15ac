#pragma once

#include <string>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene {
class DataClustersSource;
struct DataClusterEdge;
}  // namespace domain::scene

namespace domain::scene::model {

struct Data;

// Read access to a scene's data clusters. Never fails: unknown data give -1, unknown
// clusters give empty answers. Must not outlive the clusters it reads.
class ClusterViewer {
public:
    explicit ClusterViewer(const DataClustersSource& source) : source_(source) {}

    // The cluster of the data, or -1 when it is in none.
    int clusterByDataId(const common::GenericId<Data>& dataId) const;
    // The distinct cluster ids in use, ascending.
    std::vector<int> clusterIds() const;
    // The cluster's name; empty when it has none.
    const std::string& clusterName(int clusterId) const;
    // The data of the cluster in the order of the by-cluster index.
    std::vector<common::GenericId<Data>> clusterDataIds(int clusterId) const;
    // The bindings (first, second), in insertion order.
    const std::vector<DataClusterEdge>& clustersBindings() const;

private:
    const DataClustersSource& source_;
};

}  // namespace domain::scene::model
