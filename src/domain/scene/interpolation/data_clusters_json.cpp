#include "domain/scene/interpolation/data_clusters_json.h"

#include <cstddef>
#include <string>

#include "common/json/archive_members.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

namespace json = common::json;

namespace {

void writeInt(cereal::JSONOutputArchive& archive, const char* name, int value) {
    archive.setNextName(name);
    archive.writeName();
    archive.saveValue(value);
}

bool readOptional(cereal::JSONInputArchive& archive, const char* name, int& value) {
    return json::detail::readIfPresent(archive, name, [&] { archive.loadValue(value); });
}

}  // namespace

bool isEmpty(const DataClustersSource& source) {
    return source.isEmpty();
}

void saveDataClustersSource(cereal::JSONOutputArchive& archive, const DataClustersSource& source) {
    if (isEmpty(source)) return;
    json::startObjectMember(archive, "data_clusters");
    json::startArrayMember(archive, "datas");
    for (const DataCluster& membership : source.datas) {
        archive.startNode();
        json::writeMember(archive, "data_id", to_string(membership.dataId));
        writeInt(archive, "cluster_id", membership.clusterId);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "edges");
    for (const auto& edge : source.edges) {
        archive.startNode();
        writeInt(archive, "cluster_id_a", edge.first);
        writeInt(archive, "cluster_id_b", edge.second);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "names");
    for (const auto& [clusterId, name] : source.names) {
        archive.startNode();
        writeInt(archive, "cluster_id", clusterId);
        json::writeMember(archive, "name", name);
        archive.finishNode();
    }
    archive.finishNode();
    archive.finishNode();
}

DataClustersSource loadDataClustersSource(cereal::JSONInputArchive& archive) {
    if (!json::enterOptionalNode(archive, "data_clusters")) return {};
    DataClustersSource source;
    std::size_t count = 0;
    // A block that lacks one of its arrays loads empty, whatever was read before it.
    const auto leaveEmpty = [&] {
        archive.finishNode();
        return DataClustersSource();
    };
    if (!json::enterOptionalArray(archive, "datas", count)) return leaveEmpty();
    for (std::size_t i = 0; i < count; ++i) {
        std::string idText;
        int clusterId = 0;
        json::enterObjectElement(archive);
        const bool hasId = json::readOptional(archive, "data_id", idText);
        readOptional(archive, "cluster_id", clusterId);
        archive.finishNode();
        const common::GenericId<model::Data> dataId =
            hasId ? common::GenericId<model::Data>(Guid::fromString(idText)) : common::GenericId<model::Data>();
        // A repeated data id keeps the first membership.
        source.datas.insert(DataCluster{dataId, clusterId});
    }
    archive.finishNode();
    if (!json::enterOptionalArray(archive, "edges", count)) return leaveEmpty();
    for (std::size_t i = 0; i < count; ++i) {
        int a = 0;
        int b = 0;
        json::enterObjectElement(archive);
        const bool hasA = readOptional(archive, "cluster_id_a", a);
        const bool hasB = readOptional(archive, "cluster_id_b", b);
        archive.finishNode();
        if (!hasA || !hasB) {
            VK_LOG(Warning) << "loadDataClustersSource: edge " << i << " has no \""
                            << (hasA ? "cluster_id_b" : "cluster_id_a") << "\"; skipped";
            continue;
        }
        source.edges.push_back({a, b});
    }
    archive.finishNode();
    if (!json::enterOptionalArray(archive, "names", count)) return leaveEmpty();
    for (std::size_t i = 0; i < count; ++i) {
        int clusterId = 0;
        std::string name;
        json::enterObjectElement(archive);
        readOptional(archive, "cluster_id", clusterId);
        json::readOptional(archive, "name", name);
        archive.finishNode();
        source.names[clusterId] = std::move(name);
    }
    archive.finishNode();
    archive.finishNode();
    return source;
}

}  // namespace domain::scene
