#pragma once

#include <vector>

#include "domain/scene/interpolation/constraint/indexed_constraints.h"

namespace domain::scene::interpolation {

struct Setting_storage;
struct Layout;

// Every relaxation and IK constraint of one topology, with references into its own lists and
// value references readable against any frame.
struct Relax_index {
    // One per data of the topology, in sequence order: the global_position data of an indexed point.
    std::vector<bool> point_data_flags;
    std::vector<indexed_constraint::Point> points;
    std::vector<indexed_constraint::Frame> frames;
    std::vector<indexed_constraint::Point_on_frame> points_on_frames;
    std::vector<indexed_constraint::Classic_chain> classic_chains;
    std::vector<indexed_constraint::Connection> connections;
    std::vector<indexed_constraint::Stiff_chain> stiff_chains;
    std::vector<indexed_constraint::Pole> poles;
    std::vector<indexed_constraint::Orthogonal_additional> orthogonal_additionals;
    std::vector<indexed_constraint::Rotation> rotations;
    std::vector<indexed_constraint::Translation> translations;
    std::vector<indexed_constraint::Rotation_limits> rotation_limits;
    std::vector<indexed_constraint::Distance_limit> distance_limits;
    std::vector<indexed_constraint::Transformation> transformations;
    std::vector<indexed_constraint::Twist_distribution> twist_distributions;
};

// The relax index of the topology's behaviours, with the activity and point flags of the
// frame that storage and layout describe. A behaviour that is incomplete, refers to something
// not indexed or to a data that is not in the topology, or is inactive, is left out together
// with everything that depends on it.
Relax_index load_relax_index(const Setting_storage& storage, const model::Topology& topology,
                             const Setting_container& settings, const Layout& layout);

}  // namespace domain::scene::interpolation
