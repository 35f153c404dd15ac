#pragma once

#include <cstddef>
#include <vector>

#include "domain/scene/interpolation/data_cluster.h"

namespace domain::scene::interpolation::detail {

// The elementary cycles of graph of two vertices or more, each as its vertices in path order
// from its smallest vertex, by smallest vertex and then in depth-first order of the out-edges;
// at most limit of them. Johnson's blocking keeps the work polynomial per cycle found, where
// a plain path enumeration is exponential.
std::vector<std::vector<std::size_t>> elementaryCycles(const Data_cluster::Graph& graph, std::size_t limit);

}  // namespace domain::scene::interpolation::detail
