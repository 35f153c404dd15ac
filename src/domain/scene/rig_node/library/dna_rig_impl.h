#pragma once

// The evaluation of a DNA rig asset for one frame.

#include <span>
#include <vector>

#include <Eigen/Core>

#include "common/math/rotation.h"

namespace domain::scene::assets {
class DnaAsset;
}

namespace domain::scene::rig_node::library {

// What one evaluation of a DNA rig gives, each in the DNA's order.
struct DnaRigOutputs {
    // Neutral joint translations plus the joint outputs.
    std::vector<Eigen::Vector3f> translations;
    // Neutral joint rotations composed with the output rotations (neutral first).
    std::vector<math::Rotation> rotations;
    // Neutral joint scales plus the joint outputs.
    std::vector<Eigen::Vector3f> scales;
    // Blend shape weights in percent.
    std::vector<float> blendShapeWeights;
    std::vector<float> animatedMaps;
};

// Evaluates the asset's rig with the GUI control values and the rotations of its driver
// joints (one per entry of its driver table). Empty outputs when the asset holds no DNA;
// std::runtime_error naming both counts when controls or drivers do not match the DNA.
DnaRigOutputs evaluateDnaRig(const assets::DnaAsset& asset, std::span<const float> controls,
                             std::span<const math::Rotation> drivers);

}  // namespace domain::scene::rig_node::library
