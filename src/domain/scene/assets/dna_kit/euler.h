#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/assets/dna_kit/definition.h"

namespace domain::scene::assets::dna_kit {

// The rotation of three Euler angles (radians, about X, Y and Z) applied in sequence order
// about fixed axes; a negative sign turns every angle the other way.
Eigen::Quaternionf euler2quat(const Eigen::Vector3f& angles, RotationSequence sequence, RotationSign sign);

}  // namespace domain::scene::assets::dna_kit
