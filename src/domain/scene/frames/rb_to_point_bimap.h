#pragma once

// Apart from rb_to_point.h: Boost.Bimap (over Boost.MultiIndex) stays out of the collision code
// that includes the maps.

#include <boost/bimap.hpp>

#include "domain/scene/frames/rb_to_point.h"

namespace domain::scene::rb_to_point {

// Main point objects (left) and their rigid bodies (right), each side unique.
using PointRbBimap = boost::bimaps::bimap<ObjectId, BehaviourId>;

// The main point of every rigid body that has points, in the points map's order; a pair whose
// main point or rigid body is already present is left out, so of rigid bodies sharing a main
// point only the first is kept.
PointRbBimap getBimapPointRb(const model::Topology& topology, const model::Data_value_storage& statics);

}  // namespace domain::scene::rb_to_point
