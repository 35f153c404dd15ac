#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/container/pmr/monotonic_buffer_resource.hpp>

#include "domain/scene/interpolation/cell_fwd.h"
#include "domain/scene/interpolation/setting.h"
#include "domain/scene/interpolation/setting_graph.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/rig_context.h"
#include "domain/scene/rig_node/rig_fn.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/ids.h"
#include "rig_engine/inter_graph.h"

namespace domain::scene::layers {
struct Layers;
}
namespace domain::scene::model {
struct Update_descriptions;
}
namespace rig_engine::articulated_skeleton {
struct Equilibrate_settings;
}

namespace domain::scene::interpolation {

struct Layout;
struct Setting_storage;
struct Relax_settings;

// The rig functions of one graph and the data they read and write.
struct Data_graph {
    // Holds the functions' closures; declared first so that it outlives them.
    std::unique_ptr<boost::container::pmr::monotonic_buffer_resource> arena;
    // Function index to the data it writes (ranks within the graph's mode), in output order.
    rig_engine::adjacent<int> writes;
    // Data rank to the functions reading it, in function order.
    rig_engine::adjacent<int> reads;
    std::vector<rig_node::Rig_fn> functions;

    Data_graph() = default;
    Data_graph(Data_graph&&) noexcept = default;
    Data_graph& operator=(Data_graph&&) noexcept = default;
};

// One flag per data of the topology, by data sequence position.
using Data_flags = std::vector<bool>;

// The compiled rig graph of a scene, evaluated one frame at a time. Immutable after
// generation; every member function may run on several frames at once.
class Update {
public:
    Setting_container settings;
    std::vector<hierarchy_update::HyperedgeId> regular_ids;
    std::vector<hierarchy_update::HyperedgeId> temporary_ids;
    std::unordered_map<hierarchy_update::HyperedgeId, int> regular_index;
    std::unordered_map<hierarchy_update::HyperedgeId, int> temporary_index;
    Data_graph data_graph;
    Data_graph temporary_data_graph;
    Setting_graph setting_graph;
    Setting_graph temporary_setting_graph;
    rig_node::Rig_context context;
    // Counts the scene's regenerations (0 for a default update); lets callers see a new one.
    std::uint64_t generation = 0;

    Update() = default;
    Update(Update&&) noexcept = default;
    Update& operator=(Update&&) noexcept = default;

    // The active functions of the regular graph at the frame the storage and cut describe.
    std::vector<int> select_rig(const model::Topology& topology, const Layout& layout, Setting_storage& storage,
                                const Data_flags& data_flags, const std::vector<Cell>& cut, bool is_interpolation,
                                bool after_physics, bool is_stretching) const;
    // The same, building the layout, cut and storage for frame; data_ids are the actual data.
    std::vector<int> select_rig(int frame, const model::Topology& topology, const layers::Layers& layers,
                                const std::vector<std::byte>& static_values, std::vector<std::byte>& temporary_values,
                                const std::vector<common::GenericId<model::Data>>& data_ids, bool is_interpolation,
                                bool after_physics, bool is_stretching) const;
    // The active functions of the temporary graph at frame.
    std::vector<int> select_temporary_rig(int frame, const model::Topology& topology, const layers::Layers& layers,
                                          const std::vector<std::byte>& static_values,
                                          std::vector<std::byte>& temporary_values) const;
    // Runs the active regular functions in dependency order on the frame's values.
    void apply_rig(const std::vector<int>& active, const model::Data_value_storage& statics,
                   model::Data_value_storage& frame) const;
    // Fills the Temporary values of frame from the statics and the frame's values.
    void compute_temporary(const model::Topology& topology, const layers::Layers& layers,
                           const std::vector<std::byte>& static_values, int frame,
                           const model::Data_value_storage& statics, const model::Data_value_storage& values,
                           model::Data_value_storage& temporary) const;
    // Recomputes the frame after a change of the actual data: stage 0 nothing, 1 one rig
    // pass, 2 also the IK solve, otherwise a second pass after the solve.
    void update(const model::Topology& topology, const model::Data_value_storage& statics,
                model::Data_value_storage& frame_values,
                const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                const rig_engine::articulated_skeleton::Equilibrate_settings& settings, bool is_interpolation,
                int stage) const;
    // The same with the layout of layers already built (generate_layout of layers and topology).
    void update(const model::Topology& topology, const model::Data_value_storage& statics,
                model::Data_value_storage& frame_values,
                const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                const Layout& layout, const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                bool is_interpolation, int stage) const;
    // As update, with relaxation in place of the IK solve.
    void update2(const model::Topology& topology, const model::Data_value_storage& statics,
                 model::Data_value_storage& frame_values,
                 const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                 const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                 const Relax_settings& settings, bool is_interpolation, int stage) const;
    // The same with the layout of layers already built.
    void update2(const model::Topology& topology, const model::Data_value_storage& statics,
                 model::Data_value_storage& frame_values,
                 const std::unordered_set<common::GenericId<model::Data>>& actual_ids,
                 const std::vector<std::byte>& static_values, int frame, const layers::Layers& layers,
                 const Layout& layout, const Relax_settings& settings, bool is_interpolation, int stage) const;
};

// Compiles the topology's stored rig graph.
Update generate_update(const model::Topology& topology, const rig_node::Rig_context& context);
// Compiles descriptions with the program's registries.
Update generate_update(const model::Topology& topology, const model::Update_descriptions& descriptions,
                       const rig_node::Rig_context& context);
// Compiles descriptions with the given registries.
Update generate_update(const model::Topology& topology, const model::Update_descriptions& descriptions,
                       const rig_node::Rig_context& context, const rig_node::Factory::Map& rig_nodes,
                       const setting_node::Factory::Map& setting_nodes);

// The evaluation order of the active functions of a graph: every writer before its readers.
// Throws rig_multi_write or rig_not_a_dag.
std::vector<int> induce(const std::vector<int>& active, const rig_engine::adjacent<int>& writes,
                        const rig_engine::adjacent<int>& reads, model::Data::Mode mode);

// One flag per data of the topology, set for the given ids; "id not found: {}" otherwise.
Data_flags prepare_actuals(const std::vector<common::GenericId<model::Data>>& ids, const model::Topology& topology);

}  // namespace domain::scene::interpolation
