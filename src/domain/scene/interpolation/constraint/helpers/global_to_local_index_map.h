#pragma once

#include <vector>

namespace domain::scene::interpolation::indexed_constraint {

// Translates a position in one list of the relax index into its position in an island's
// selection from that list.
class Global_to_local_index_map {
public:
    Global_to_local_index_map() = default;
    // n entries of -1, then entry selection[i] = i (a repeated index keeps its last position);
    // std::out_of_range for a selected index outside [0, n).
    Global_to_local_index_map(int n, const std::vector<int>& selection);
    // std::out_of_range outside the map, "index is not selected" for an unselected index.
    int at(int global) const;

private:
    std::vector<int> local_;
};

}  // namespace domain::scene::interpolation::indexed_constraint
