#pragma once

namespace domain::scene {

// A binding of two data clusters: a dependency from cluster first to cluster second.
struct DataClusterEdge {
    int first = 0;
    int second = 0;
    bool operator==(const DataClusterEdge&) const = default;
};

}  // namespace domain::scene
