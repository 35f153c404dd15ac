#pragma once

#include <memory>
#include <vector>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
class Topology;
}  // namespace domain::scene::model

namespace domain::scene::interpolation {

// The groups of data interpolated together, built from the topology's cluster source.
class Data_cluster {
public:
    // One group: its data, in the topology's order.
    using Cluster = std::vector<common::GenericId<model::Data>>;

    std::vector<Cluster> clusters;
};

// A new clusters container for topology: one cluster per cluster id of its source.
std::unique_ptr<Data_cluster> makeDataClustersContainer(const model::Topology& topology);

}  // namespace domain::scene::interpolation
