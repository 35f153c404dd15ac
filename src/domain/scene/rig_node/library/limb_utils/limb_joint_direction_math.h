#pragma once

// The joints of a two-segment limb and the direction it bends in, both ways: positions from a
// bend direction, and the bend direction from positions. Pure functions, no allocation.

#include <Eigen/Core>

#include "common/math/geometry/circle.h"

namespace domain::component::limb_joint_direction_math {

// A limb seen from each outer joint; the nodes repeat the connection joint and the additional
// point in both triples.
struct LimbPositions {
    Eigen::Vector3f outerFirst = Eigen::Vector3f::Zero();
    Eigen::Vector3f connectionFirst = Eigen::Vector3f::Zero();
    Eigen::Vector3f additionalFirst = Eigen::Vector3f::Zero();
    Eigen::Vector3f outerSecond = Eigen::Vector3f::Zero();
    Eigen::Vector3f connectionSecond = Eigen::Vector3f::Zero();
    Eigen::Vector3f additionalSecond = Eigen::Vector3f::Zero();
};

// What the positions are computed for.
struct DataForPositions {
    // Wanted bend direction; need not be unit nor perpendicular to the limb.
    Eigen::Vector3f direction = Eigen::Vector3f::Zero();
    // Handedness: which side of the bend plane the additional point keeps.
    bool isRightHandSided = true;
    // Current global positions of the outer joints.
    Eigen::Vector3f outerGlobalFirst = Eigen::Vector3f::Zero();
    Eigen::Vector3f outerGlobalSecond = Eigen::Vector3f::Zero();
};

// Lengths and offsets of the rest pose, which the limb keeps while it moves.
struct ConstantInfo {
    float firstLength = 0.f;
    float secondLength = 0.f;
    float firstToAdditional = 0.f;
    float secondToAdditional = 0.f;
    Eigen::Vector3f firstAdditionalOffset = Eigen::Vector3f::Zero();
    Eigen::Vector3f secondAdditionalOffset = Eigen::Vector3f::Zero();
    float firstAdditionalDistance = 0.f;
    float secondAdditionalDistance = 0.f;
    // The additional point sits at a right angle at the connection joint on both sides.
    bool isOrthogonal = false;
};

// Global positions of the connection joint and of the additional point.
struct JointPositions {
    Eigen::Vector3f main = Eigen::Vector3f::Zero();
    Eigen::Vector3f additional = Eigen::Vector3f::Zero();
};

ConstantInfo calculateConstantInfo(const LimbPositions& rest);
JointPositions calculatePositions(const DataForPositions& data, const ConstantInfo& info);
// The additional point at its rest distances, on the side the handedness gives; d is the unit
// in-plane direction of the connection joint main on circle.
Eigen::Vector3f calculateAdditionalPosition(const DataForPositions& data, const ConstantInfo& info,
                                            const math::Circle3d& circle, const Eigen::Vector3f& d,
                                            const Eigen::Vector3f& main);
// ±unit(a × b) by the handedness.
Eigen::Vector3f calculateDirection(const Eigen::Vector3f& a, const Eigen::Vector3f& b, bool isRightHandSided);
// The current unit bend direction of the limb global whose rest pose is local.
Eigen::Vector3f directionByLimbData(const LimbPositions& local, const LimbPositions& global, bool isRightHandSided);

}  // namespace domain::component::limb_joint_direction_math
