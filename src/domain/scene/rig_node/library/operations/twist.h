#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace domain::scene::rig_node::library {

// What an axis twist reads: a local rotation, the rest poses it is measured against, the
// axes and the share of the twist carried over.
struct DataForTwistCalculation {
    // The joint's current local rotation.
    Eigen::Quaternionf localInput = Eigen::Quaternionf::Identity();
    // Inverse of the local rotation at rest; the twist is measured from the rest pose.
    Eigen::Quaternionf inputDefaultInverse = Eigen::Quaternionf::Identity();
    // Rotation the transferred twist is applied in front of.
    Eigen::Quaternionf offsetDefault = Eigen::Quaternionf::Identity();
    // Axis the twist is measured about, in the local space of localInput.
    Eigen::Vector3f inputTwistAxis = Eigen::Vector3f::UnitX();
    // Axis the twist is re-applied about; used as given (not normalised).
    Eigen::Vector3f outputTwistAxis = Eigen::Vector3f::UnitX();
    // Share of the measured twist angle that is transferred (1 transfers all of it).
    float strength = 1.f;
};

// The twist of localInput·inputDefaultInverse about inputTwistAxis, scaled by strength and
// re-applied about outputTwistAxis in front of offsetDefault; no twist when none can be split.
Eigen::Quaternionf twistRotation(const DataForTwistCalculation& data);

}  // namespace domain::scene::rig_node::library
