// Fuzz target: the data-cluster block of a scene file, read from arbitrary bytes and built
// into the cluster graph. Every failure must be an exception, never a crash, a hang or an
// allocation driven by the ids in the file.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "common/json/rapidjson.h"
#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/data_clusters_json.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace domain::scene;
    try {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        cereal::JSONInputArchive archive(in);
        DataClustersSource source = loadDataClustersSource(archive);
        // Give every member a data of its own so that the build reaches the cluster graph.
        model::Topology topology;
        for (const DataCluster& membership : source.datas) {
            model::Data record;
            record.id = membership.dataId;
            record.name = "d";
            record.mode = model::Data::Mode::Animation;
            topology.data().insert(record);
        }
        topology.dataClusters() = std::move(source);
        interpolation::makeDataClustersContainer(topology);
    } catch (const std::exception&) {
    }
    return 0;
}
