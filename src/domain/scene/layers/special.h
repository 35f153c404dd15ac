#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include <boost/functional/hash.hpp>

#include "domain/scene/layers/layer_records.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
}

// Whole-layers operations the scene's recalculation calls.
namespace domain::scene::layers::special {

// Key velocities the interpolator reads: (data rank, frame) to (arriving, leaving).
using VelocitiesForInterpolator =
    std::unordered_map<std::pair<int, int>, std::pair<VelocityValue, VelocityValue>, boost::hash<std::pair<int, int>>>;

// Frames the layers cover: one past the last key of any layer, at least one frame.
std::uint64_t frames_count(const Layers& layers);
// Resizes animation to frames_count(layers): new frames copy the last frame
// (empty when there is none), surplus frames are dropped.
void fit_animation_size_by_layers(const Layers& layers, model::Animation_frames& animation);
// Throws InvariantException when the layers disagree with each other or with topology:
// an object placed on a layer must exist in topology.
void invariant(const Layers& layers, const model::Topology& topology);
// The velocities of every key of the layers. Key velocities are not read yet, so the map
// is empty.
VelocitiesForInterpolator make_velocities_for_interpolator(const Layers& layers, const model::Topology& topology);

}  // namespace domain::scene::layers::special
