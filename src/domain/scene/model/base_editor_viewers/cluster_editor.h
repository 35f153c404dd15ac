#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene {
class DataClustersSource;
}

namespace domain::scene::model {

struct Data;
class Topology;

// Changes of a scene's data clusters: numbered groups of Animation data, with names and
// bindings. Cluster ids in use stay dense (0 to n-1): a removal that empties a cluster
// drops its name and bindings and renumbers the rest in their former order. Names and
// bindings are accepted only for clusters in use, and cluster ids are never negative (-1
// means "no cluster"). Failures are common::ZvkException; none is rolled back here.
class ClusterEditor {
public:
    using DataId = common::GenericId<Data>;

    explicit ClusterEditor(Topology& topology);

    // Puts the data into a new cluster, the smallest id not in use, and names it (when the
    // name is not empty); returns the id. Without data no cluster comes to be and no name
    // is stored.
    int addCluster(const std::vector<DataId>& dataIds, const std::string& name = {});
    // Adds each data, in order, to the cluster. Refuses a negative id, a data that is
    // missing or not Animation, and a data already in a cluster; earlier data stay added.
    void addDataToCluster(int clusterId, const std::vector<DataId>& dataIds);
    // Names a cluster in use; an empty name changes nothing.
    void setClusterName(int clusterId, const std::string& name);
    // Takes the data out of its cluster; a cluster left empty is removed with its name
    // and bindings, then the clusters are renumbered.
    void removeDataFromCluster(const DataId& dataId);
    // The same for several data, renumbering once when any was in a cluster.
    void removeDataFromClusters(const std::unordered_set<DataId>& dataIds);
    // Removes the cluster with its data entries, name and bindings, then renumbers.
    void removeCluster(int clusterId);
    // Appends the binding (a, b) of two clusters in use; a == b changes nothing.
    // Duplicates are kept.
    void bindClusters(int a, int b);
    // Removes every binding (a, b) and (b, a); a == b changes nothing.
    void unbindClusters(int a, int b);
    // Removes every binding of the cluster.
    void unbindCluster(int clusterId);
    // Renumbers the clusters in use to 0, 1, ... in their order, with their names and
    // bindings; names and bindings of ids not in use are dropped.
    void reorderClusters();

private:
    bool inUse(int clusterId) const;
    void requireInUse(int clusterId) const;
    // Removes the bindings touching any of clusters, keeping the others in order.
    void unbindAll(const std::unordered_set<int>& clusters);

    Topology& topology_;
    DataClustersSource& source_;
};

}  // namespace domain::scene::model
