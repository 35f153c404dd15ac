#pragma once

#include <optional>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/relax/frame_transform.h"

namespace domain::scene::model::behaviour {

// The transform of a triangle relaxation frame: origin (the main point) and orientation in
// world space; the relaxation's own frame transform.
using FrameTransform = math::relax::FrameTransform<float>;

// Where a frame keeps its direction and additional points, given its lengths.
struct FrameShapePoints {
    // The direction point, world space.
    Eigen::Vector3f direction = Eigen::Vector3f::Zero();
    // The additional point, world space.
    Eigen::Vector3f additional = Eigen::Vector3f::Zero();
};

// The frame spanned by the main, direction and additional points: origin at main,
// Z towards direction, the additional point in the X-Z plane on the +X side.
// None when a coordinate is not finite, a point coincides with main (within 1e-6)
// or the three points are collinear.
std::optional<FrameTransform> frameFromPoints(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                              const Eigen::Vector3f& additional);

// The places a frame's lengths give its direction and additional points, keeping
// the current directions of the points (scene units).
FrameShapePoints frameShapePoints(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                  const Eigen::Vector3f& additional, float mainDirectionLength,
                                  float mainAdditionalLength, float additionalOffset);

// The world position of a point given in the frame's local coordinates.
Eigen::Vector3f pointOnFrame(const FrameTransform& frame, const Eigen::Vector3f& local);

}  // namespace domain::scene::model::behaviour
