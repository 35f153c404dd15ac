#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include <boost/functional/hash.hpp>

#include "domain/scene/layers/layer_records.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
class Topology;
}
namespace domain::scene::layers {
struct Layers;
}

// Whole-layers operations the scene's recalculation calls.
namespace domain::scene::layers::special {

// Key velocities the interpolator reads: (Animation rank of the data, frame) to
// (arriving, leaving). A class rather than an alias, so that headers can declare it.
struct VelocitiesForInterpolator : std::unordered_map<std::pair<int, int>, std::pair<VelocityValue, VelocityValue>,
                                                      boost::hash<std::pair<int, int>>> {
    using unordered_map::unordered_map;
};

// Frames the layers cover: one past the last key of any layer, at least one frame.
std::uint64_t frames_count(const Layers& layers);
// Resizes animation to the frames the layers span with their cycles: new frames copy the
// last frame (default storages when there is none), surplus frames are dropped. Whether
// the number of frames changed.
bool fit_animation_size_by_layers(const Layers& layers, model::Animation_frames& animation);
// Throws InvariantException on the first way the layers disagree with themselves or with
// topology (std::out_of_range for three broken lookups).
void invariant(const Layers& layers, const model::Topology& topology);
// The checks of invariant that do not need the folder tree: sections, objects, controllers,
// cycles and animated settings of every layer.
void invariant_of_layers(const Layers& layers, const model::Topology& topology);
// Moves each key velocity to the key, at the same frame, of the layer that holds its data's
// object (dropping it when there is none, or when its data no longer exists) and gathers them
// all.
VelocitiesForInterpolator make_velocities_for_interpolator(Layers& layers, const model::Topology& topology);
// The same result read without changing the layers; a velocity of a missing data is skipped.
// For recalculations whose layers are not held for writing (nothing would undo a change).
VelocitiesForInterpolator collect_velocities_for_interpolator(const Layers& layers, const model::Topology& topology);

}  // namespace domain::scene::layers::special
