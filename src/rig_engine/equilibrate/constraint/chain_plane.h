#pragma once

#include <optional>

#include <Eigen/Core>

#include "rig_engine/articulated_skeleton/system_types.h"

namespace rig_engine::articulated_skeleton::system_types {

// The unit normal of the plane through the chain's axis (first origin to last axis point) and
// direction; empty for a chain without frames, a degenerate axis or direction, or the two parallel.
std::optional<Eigen::Vector3d> chain_plane_normal(const System& system, const Chain& chain,
                                                  const Eigen::Vector3d& direction);

}  // namespace rig_engine::articulated_skeleton::system_types
