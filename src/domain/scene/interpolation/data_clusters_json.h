#pragma once

namespace cereal {
class JSONInputArchive;
class JSONOutputArchive;
}  // namespace cereal

namespace domain::scene {

class DataClustersSource;

// True when no data belongs to a cluster, whatever edges and names hold.
bool isEmpty(const DataClustersSource& source);

// Writes source as the member "data_clusters" of the archive's current object: the arrays
// "datas" ({"data_id", "cluster_id"}), "edges" ({"cluster_id_a", "cluster_id_b"}) and "names"
// ({"cluster_id", "name"}), in that order. An empty source writes nothing, so its edges and
// names are not kept.
void saveDataClustersSource(cereal::JSONOutputArchive& archive, const DataClustersSource& source);

// Reads the member "data_clusters" of the archive's current object; empty when it is absent
// or lacks one of its three arrays. A repeated data id keeps its first cluster, a repeated
// name id its last name; an edge without both ends is skipped. A member of the wrong JSON
// type throws cereal::RapidJSONException naming it, a malformed data id common::invalid_uuid.
DataClustersSource loadDataClustersSource(cereal::JSONInputArchive& archive);

}  // namespace domain::scene
