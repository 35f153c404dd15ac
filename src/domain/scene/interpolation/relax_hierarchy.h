#pragma once

#include <optional>
#include <vector>

#include <Eigen/Core>

#include "domain/scene/interpolation/relax_index.h"

namespace domain::scene::interpolation {

struct Relax_settings;

// The kinds of a hierarchy node's entries, in variant order.
enum class Relax_constraint_kind : int {
    Frame_constraint,
    Chain_constraint,
    Twist_distribution_constraint,
    Stiff_chain_constraint,
    Connection_constraint,
    Pole_constraint,
    Orthogonal_additional_constraint,
    Point_on_frame_constraint,
};

// One entry of a frame's node: a kind and a position in the index's list of that kind.
struct Relax_constraint {
    Relax_constraint_kind kind = Relax_constraint_kind::Frame_constraint;
    int index = 0;
    friend bool operator==(const Relax_constraint&, const Relax_constraint&) = default;
};

// The index's constraints ordered into a hierarchy of frames.
struct Relax_hierarchy {
    // Its point_data_flags are the affected-data flags.
    Relax_index index;
    // One list per frame, sorted by priority.
    std::vector<std::vector<Relax_constraint>> nodes;
    // Frame indices, parents first.
    std::vector<int> order;
};

// "relax_hierarchy_incorrect_constraints" when two frames share a direction point,
// "relax_hierarchy_constraints_cycle" when the frames' graph has a cycle.
Relax_hierarchy make_relax_hierarchy(Relax_index index);

// Moves the relaxation points of frame, constraint by constraint; a constraint on a degenerate
// frame is skipped. temporary holds the frame's temporary values, read by the references to
// Temporary data; a point whose position is not animation data is held and not written.
void apply_relax_hierarchy(const model::Data_value_storage& statics, model::Data_value_storage& frame,
                           const Relax_hierarchy& hierarchy, const Relax_settings& settings,
                           const model::Data_value_storage* temporary = nullptr);

// Lengths of a classic chain by alternating forward and backward passes; with a plane normal
// the chain's inner points are also kept in the plane through its start.
void solve_chain_lengths(std::vector<Eigen::Vector3f>& positions, const std::vector<bool>& fixed,
                         const indexed_constraint::Classic_chain& chain,
                         const std::vector<indexed_constraint::Frame>& frames, const Relax_index_storage& storage,
                         const Relax_settings& settings, const std::optional<Eigen::Vector3f>& plane_normal);

}  // namespace domain::scene::interpolation
