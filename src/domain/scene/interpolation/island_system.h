#pragma once

#include <vector>

#include <boost/container/vector.hpp>

#include "domain/scene/interpolation/relax_index.h"
#include "rig_engine/articulated_skeleton/system_types.h"

namespace domain::scene::interpolation {

// One bit per island point, in local order.
struct Point_flags {
    boost::container::vector<bool> is_actual;
    boost::container::vector<bool> is_fixed;
};

// An independent group of constraints with its own solver system, numbered locally.
struct Island_system {
    rig_engine::articulated_skeleton::system_types::System system;
    // Relax-index point of each local point, ascending.
    std::vector<int> points;
    Point_flags point_flags;
};

// Union-find over the relax index's points: union by size, full path compression.
class Point_disjoint_sets {
public:
    explicit Point_disjoint_sets(int n);
    // std::out_of_range outside [0, n).
    int find(int point);
    // Attaches the smaller set below the other; on equal sizes a's root stays the root.
    void unite(int a, int b);
    void mark_used(int point) { used_.at(static_cast<std::size_t>(point)) = true; }
    bool used(int point) const { return used_.at(static_cast<std::size_t>(point)); }

private:
    std::vector<int> parent_;
    std::vector<int> size_;
    std::vector<bool> used_;
};

// The islands of the index's constraints with positions read against storage, numbered by
// their lowest point; a point no constraint uses is in no island.
std::vector<Island_system> make_island_systems(const Relax_index& index, const Relax_index_storage& storage);

}  // namespace domain::scene::interpolation
