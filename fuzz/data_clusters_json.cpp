// Data clusters JSON: the data-cluster block of a scene file, read from arbitrary bytes and
// built into the cluster graph, then written and read again: the same memberships, edges and
// names must come back (the writer's array order follows hashed containers, so the
// comparison sorts memberships and names). Every member gets a data of its own so that the build reaches the cluster
// graph. Documented failures: cereal::Exception (malformed JSON, members of the wrong type), common::invalid_uuid
// (malformed data id) and interpolation::data_cluster_not_a_dag.

#include "domain/scene/interpolation/data_clusters_json.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

using domain::scene::DataClustersSource;

DataClustersSource loadText(const std::string& text) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    return domain::scene::loadDataClustersSource(archive);
}

std::string saveText(const DataClustersSource& source) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        // As in a scene file, other members come first: an empty source writes nothing.
        common::json::writeMember(archive, "version", std::string("1.0.0"));
        domain::scene::saveDataClustersSource(archive, source);
    }
    return out.str();
}

// Memberships and names sorted, edges in order: what a reader may rely on.
std::string canonical(const DataClustersSource& source) {
    std::vector<std::pair<std::string, int>> datas;
    for (const auto& d : source.datas) datas.emplace_back(to_string(d.dataId), d.clusterId);
    std::sort(datas.begin(), datas.end());
    std::vector<std::pair<int, std::string>> names(source.names.begin(), source.names.end());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& [id, cluster] : datas) text += id + ":" + std::to_string(cluster) + ";";
    text += "|";
    for (const auto& e : source.edges) text += std::to_string(e.first) + ">" + std::to_string(e.second) + ";";
    text += "|";
    for (const auto& [id, name] : names) text += std::to_string(id) + ":" + name + ";";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace domain::scene;
    logging::ScopedLogger::enabled = false;
    DataClustersSource source;
    try {
        source = loadText(vk_fuzz::text(data, size));
    } catch (const cereal::Exception&) {
        return 0;
    } catch (const common::invalid_uuid&) {
        return 0;
    }
    const std::string first = saveText(source);
    // An empty source writes nothing: its edges and names are not kept.
    const DataClustersSource expected = source.isEmpty() ? DataClustersSource() : source;
    try {
        if (canonical(loadText(first)) != canonical(expected)) {
            vk_fuzz::finding("saved data clusters read back otherwise:\n" + first);
        }
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("saved data clusters do not read back: ") + e.what() + "\n" + first);
    }
    model::Topology topology;
    for (const DataCluster& membership : source.datas) {
        model::Data record;
        record.id = membership.dataId;
        record.name = "d";
        record.mode = model::Data::Mode::Animation;
        topology.data().insert(record);
    }
    topology.dataClusters() = std::move(source);
    try {
        interpolation::makeDataClustersContainer(topology);
    } catch (const interpolation::data_cluster_not_a_dag&) {}
    return 0;
}
