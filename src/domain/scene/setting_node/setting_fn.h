#pragma once

#include <vector>

namespace domain::scene::model {
class Topology;
}
namespace domain::scene::interpolation {
struct Layout;
struct Setting_storage;
struct Cell;
struct Setting_selector;
}  // namespace domain::scene::interpolation

namespace domain::setting_node {

// A compiled setting function: (selector, its output ranks, object position, topology,
// layout, storage, data flags by data sequence position, the cell of the object's layer at
// the frame, is interpolation, after physics, is stretching). Writes one byte per output
// into the storage's temporary values.
using Setting_fn = void (*)(const scene::interpolation::Setting_selector& selector, const std::vector<int>& outputs,
                            int object, const scene::model::Topology& topology,
                            const scene::interpolation::Layout& layout, scene::interpolation::Setting_storage& storage,
                            const std::vector<bool>& data_flags, const scene::interpolation::Cell& cell,
                            bool is_interpolation, bool after_physics, bool is_stretching);

}  // namespace domain::setting_node
