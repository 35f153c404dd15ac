#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "domain/scene/interpolation/setting_graph.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/setting_node/setting_load_visitor.h"
#include "logger/scoped_logger.h"

namespace domain::setting_node {

// The setting function of a node type Node, which declares argument_count, output_count and
// evaluate(const Setting_load_visitor&, const std::vector<Prepared_setting_argument>&)
// returning std::array<std::byte, output_count>.
template <class Node>
void generate_setting_fn(const scene::interpolation::Setting_selector& selector, const std::vector<int>& outputs,
                         int object, const scene::model::Topology&, const scene::interpolation::Layout& layout,
                         scene::interpolation::Setting_storage& storage, const std::vector<bool>& data_flags,
                         const scene::interpolation::Cell& cell, bool is_interpolation, bool after_physics,
                         bool is_stretching) {
    // The counts come from the node's own registration; a mismatch is a broken build.
    VK_CHECK(selector.arguments.size() == Node::argument_count, "setting node argument count");
    VK_CHECK(outputs.size() == Node::output_count, "setting node output count");
    const Setting_load_visitor visitor{object, &layout,          &storage,      &data_flags,
                                       cell,   is_interpolation, after_physics, is_stretching};
    const auto results = Node::evaluate(visitor, selector.arguments);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        storage.temporary_values->at(static_cast<std::size_t>(outputs[i])) = results[i];
    }
}

}  // namespace domain::setting_node
