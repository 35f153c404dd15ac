#include "domain/scene/model/base_editor_viewers/cluster_viewer.h"

#include "domain/scene/interpolation/data_clusters_source.h"

namespace domain::scene::model {

int ClusterViewer::clusterByDataId(const common::GenericId<Data>& dataId) const {
    const auto& byData = source_.datas.get<DataClustersSource::byDataId>();
    auto found = byData.find(dataId);
    return found == byData.end() ? -1 : found->clusterId;
}

std::vector<int> ClusterViewer::clusterIds() const {
    std::vector<int> ids;
    const auto& byClusterIndex = source_.datas.get<byCluster>();
    for (auto it = byClusterIndex.begin(); it != byClusterIndex.end(); it = byClusterIndex.upper_bound(it->clusterId)) {
        ids.push_back(it->clusterId);
    }
    return ids;
}

const std::string& ClusterViewer::clusterName(int clusterId) const {
    static const std::string none;
    auto found = source_.names.find(clusterId);
    return found == source_.names.end() ? none : found->second;
}

std::vector<common::GenericId<Data>> ClusterViewer::clusterDataIds(int clusterId) const {
    std::vector<common::GenericId<Data>> ids;
    auto [begin, end] = source_.datas.get<byCluster>().equal_range(clusterId);
    for (auto it = begin; it != end; ++it) {
        ids.push_back(it->dataId);
    }
    return ids;
}

const std::vector<DataClusterEdge>& ClusterViewer::clustersBindings() const {
    return source_.edges;
}

}  // namespace domain::scene::model
