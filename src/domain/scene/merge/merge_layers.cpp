#include "domain/scene/merge/merge_layers.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/topology.h"

namespace domain::scene {

namespace {
void clearSettingBytes(layers::Layer& layer) {
    for (auto& [frame, section] : layer.sections) {
        section.key.settingsValues.clear();
        section.interval.settingsValues.clear();
    }
    for (auto& cycle : layer.cycles) cycle.following_interval.settingsValues.clear();
}
}  // namespace

void mergeLayers(layers::Layers& target, const layers::Layers& source) {
    const layers::Viewer viewer(source);
    // A folder of the same id would replace the target's, losing its children.
    viewer.forAllOrderedItems([&](const Guid& id) {
        if (id != source.root_id && source.folders.contains(id) && target.folders.contains(id)) {
            throw std::invalid_argument(fmt::format("mergeLayers: folder {} already exists", id));
        }
        return true;
    });
    layers::Folder& targetRoot = target.folders.at(target.root_id);
    viewer.forAllOrderedItems([&](const Guid& id) {
        const layers::Header& header = viewer.header(id);
        if (header.parent.isNull()) return true;
        const bool top = header.parent == source.root_id;
        if (const auto folder = source.folders.find(id); folder != source.folders.end()) {
            layers::Folder copy = folder->second;
            if (top) {
                targetRoot.insertChild(id, std::nullopt);
                copy.header.parent = target.root_id;
            }
            target.folders.insert_or_assign(id, std::move(copy));
        } else if (const auto layer = source.layers.layerById.find(id); layer != source.layers.layerById.end()) {
            layers::Layer copy = layer->second;
            if (top) {
                targetRoot.insertChild(id, std::nullopt);
                copy.header.parent = target.root_id;
            }
            clearSettingBytes(copy);
            target.layers.insert(std::move(copy));
        }
        return true;
    });
}

namespace model {

namespace {
std::vector<int> clusterIds(const DataClustersSource& clusters) {
    std::vector<int> ids;
    for (const DataCluster& entry : clusters.datas.get<byCluster>()) {
        if (ids.empty() || ids.back() != entry.clusterId) ids.push_back(entry.clusterId);
    }
    return ids;
}
}  // namespace

void mergeClusters(Topology& target, const Topology& source) {
    const DataClustersSource& from = source.dataClusters();
    if (from.datas.empty()) return;
    DataClustersSource& into = target.dataClusters();
    const std::vector<int> taken = clusterIds(into);
    std::unordered_map<int, int> renumbered;
    std::size_t t = 0;
    int candidate = 0;
    for (const int id : clusterIds(from)) {
        while (t < taken.size() && taken[t] < candidate) ++t;
        while (t < taken.size() && taken[t] == candidate) {
            ++candidate;
            ++t;
        }
        renumbered.emplace(id, candidate++);
    }
    // Everything is translated before the target changes, so a dangling name or edge
    // leaves it as it was.
    std::vector<DataCluster> entries;
    entries.reserve(from.datas.size());
    for (const DataCluster& entry : from.datas.get<byCluster>()) {
        entries.push_back({entry.dataId, renumbered.at(entry.clusterId)});
    }
    std::vector<std::pair<int, std::string>> names;
    for (const auto& [id, name] : from.names) names.emplace_back(renumbered.at(id), name);
    std::vector<DataClustersSource::Edge> edges;
    for (const auto& edge : from.edges) {
        DataClustersSource::Edge copy = edge;
        copy.first = renumbered.at(edge.first);
        copy.second = renumbered.at(edge.second);
        edges.push_back(copy);
    }
    for (const DataCluster& entry : entries) into.datas.insert(entry);
    into.edges.insert(into.edges.end(), edges.begin(), edges.end());
    for (auto& [id, name] : names) into.names.emplace(id, std::move(name));
}

}  // namespace model

}  // namespace domain::scene
