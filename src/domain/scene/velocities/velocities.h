#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "domain/scene/layers/layer_records.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
struct Data;
class Topology;
}  // namespace domain::scene::model
namespace domain::scene::layers {
class Layer;
}
namespace domain::scene::interpolation {
class Interpolator;
}

namespace domain::scene {

class Scene;

// Per frame, the (left, right) velocities of one data at its keys, in value units per frame.
using Key_velocities = std::unordered_map<std::uint64_t, std::pair<layers::VelocityValue, layers::VelocityValue>>;

// The velocities of an Animation data at the asked frames as the interpolation draws them:
// for every key of its between-keys nodes, the derivative on the incoming and the outgoing
// side. Sides whose interval in layer is not of a Bézier type are empty. Only reads the scene.
Key_velocities getVelocities(const model::Data& data, const std::set<std::uint64_t>& frames, const layers::Layer& layer,
                             const Scene& scene);

// The same from the parts of a scene.
Key_velocities getVelocities(const model::Data& data, const std::set<std::uint64_t>& frames, const layers::Layer& layer,
                             const model::Topology& topology, const interpolation::Interpolator& interpolator,
                             const model::Animation_frames& animation,
                             const layers::special::VelocitiesForInterpolator& user);

}  // namespace domain::scene
