#include "domain/scene/interpolation/constraint/helpers/global_to_local_index_map.h"

#include <stdexcept>

namespace domain::scene::interpolation::indexed_constraint {

Global_to_local_index_map::Global_to_local_index_map(int n, const std::vector<int>& selection)
    : local_(static_cast<std::size_t>(n < 0 ? 0 : n), -1) {
    for (std::size_t i = 0; i < selection.size(); ++i) {
        if (selection[i] < 0) throw std::out_of_range("global_to_local_index_map");
        local_.at(static_cast<std::size_t>(selection[i])) = static_cast<int>(i);
    }
}

int Global_to_local_index_map::at(int global) const {
    if (global < 0) throw std::out_of_range("global_to_local_index_map");
    const int local = local_.at(static_cast<std::size_t>(global));
    if (local < 0) throw std::out_of_range("index is not selected");
    return local;
}

}  // namespace domain::scene::interpolation::indexed_constraint
