#include "domain/scene/model/base_editor_viewers/cluster_editor.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/base_editor_viewers/cluster_viewer.h"
#include "domain/scene/model/find_index.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
void requireNonNegative(int clusterId) {
    if (clusterId < 0) {
        throw common::ZvkException(fmt::format("Cluster id {} is negative; clusters are numbered from 0", clusterId));
    }
}
}  // namespace

ClusterEditor::ClusterEditor(Topology& topology) : topology_(topology), source_(topology.dataClusters()) {}

bool ClusterEditor::inUse(int clusterId) const {
    return source_.datas.get<byCluster>().count(clusterId) != 0;
}

void ClusterEditor::requireInUse(int clusterId) const {
    requireNonNegative(clusterId);
    // A name or binding of an empty cluster could not be renumbered with the others.
    if (!inUse(clusterId)) {
        throw common::ZvkException(fmt::format("Cluster {} has no data", clusterId));
    }
}

int ClusterEditor::addCluster(const std::vector<DataId>& dataIds, const std::string& name) {
    const int clusterId = findIndex(ClusterViewer(source_).clusterIds());
    addDataToCluster(clusterId, dataIds);
    if (!name.empty() && inUse(clusterId)) {
        source_.names.insert_or_assign(clusterId, name);
    }
    return clusterId;
}

void ClusterEditor::addDataToCluster(int clusterId, const std::vector<DataId>& dataIds) {
    requireNonNegative(clusterId);
    for (const auto& dataId : dataIds) {
        const Data* data = access::data::find(dataId, topology_);
        if (data == nullptr || data->mode != Data::Mode::Animation) {
            throw common::ZvkException(
                fmt::format("Data with {} id is not animation data. You can add only animation data.", dataId));
        }
        if (!source_.datas.insert(DataCluster{dataId, clusterId}).second) {
            throw common::ZvkException(fmt::format("Data with {} id contains in another cluster.", dataId));
        }
    }
}

void ClusterEditor::setClusterName(int clusterId, const std::string& name) {
    if (name.empty()) {
        return;
    }
    requireInUse(clusterId);
    source_.names.insert_or_assign(clusterId, name);
}

void ClusterEditor::removeDataFromCluster(const DataId& dataId) {
    auto& byData = source_.datas.get<DataClustersSource::byDataId>();
    auto found = byData.find(dataId);
    if (found == byData.end()) {
        return;
    }
    const int clusterId = found->clusterId;
    byData.erase(found);
    if (inUse(clusterId)) {
        return;
    }
    unbindAll({clusterId});
    source_.names.erase(clusterId);
    reorderClusters();
}

void ClusterEditor::removeDataFromClusters(const std::unordered_set<DataId>& dataIds) {
    auto& byData = source_.datas.get<DataClustersSource::byDataId>();
    std::unordered_set<int> touched;
    for (const auto& dataId : dataIds) {
        auto found = byData.find(dataId);
        if (found != byData.end()) {
            touched.insert(found->clusterId);
            byData.erase(found);
        }
    }
    if (touched.empty()) {
        return;
    }
    std::erase_if(touched, [&](int clusterId) { return inUse(clusterId); });
    unbindAll(touched);
    for (int clusterId : touched) {
        source_.names.erase(clusterId);
    }
    reorderClusters();
}

void ClusterEditor::removeCluster(int clusterId) {
    unbindAll({clusterId});
    source_.datas.get<byCluster>().erase(clusterId);
    source_.names.erase(clusterId);
    reorderClusters();
}

void ClusterEditor::bindClusters(int a, int b) {
    if (a == b) {
        return;
    }
    requireInUse(a);
    requireInUse(b);
    source_.edges.push_back({a, b});
}

void ClusterEditor::unbindClusters(int a, int b) {
    if (a == b) {
        return;
    }
    std::erase_if(source_.edges, [&](const DataClusterEdge& edge) {
        return (edge.first == a && edge.second == b) || (edge.first == b && edge.second == a);
    });
}

void ClusterEditor::unbindCluster(int clusterId) {
    unbindAll({clusterId});
}

void ClusterEditor::unbindAll(const std::unordered_set<int>& clusters) {
    std::erase_if(source_.edges, [&](const DataClusterEdge& edge) {
        return clusters.contains(edge.first) || clusters.contains(edge.second);
    });
}

void ClusterEditor::reorderClusters() {
    const auto ids = ClusterViewer(source_).clusterIds();
    std::unordered_map<int, int> renumbered;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        renumbered.emplace(ids[i], static_cast<int>(i));
    }
    auto mapped = [&](int clusterId) {
        auto found = renumbered.find(clusterId);
        return found == renumbered.end() ? -1 : found->second;
    };

    // Ids already dense keep their entries; the rebuild walks the by-cluster order so each
    // cluster keeps the order its data were added in.
    const bool dense = ids.empty() || (ids.front() == 0 && ids.back() + 1 == static_cast<int>(ids.size()));
    if (!dense) {
        DataClustersSource::Datas entries;
        for (const auto& entry : source_.datas.get<byCluster>()) {
            entries.insert(DataCluster{entry.dataId, mapped(entry.clusterId)});
        }
        source_.datas.swap(entries);
    }

    // Names and bindings of clusters without data cannot be mapped; they are dropped
    // rather than left naming whichever cluster takes their number later.
    std::unordered_map<int, std::string> names;
    for (auto& [clusterId, name] : source_.names) {
        if (const int target = mapped(clusterId); target >= 0) {
            names.emplace(target, std::move(name));
        }
    }
    source_.names.swap(names);
    std::erase_if(source_.edges,
                  [&](const DataClusterEdge& edge) { return mapped(edge.first) < 0 || mapped(edge.second) < 0; });
    for (auto& edge : source_.edges) {
        edge = {mapped(edge.first), mapped(edge.second)};
    }
}

}  // namespace domain::scene::model
