#include "domain/scene/model/behaviours/triangle_frame_geometry.h"

namespace domain::scene::model::behaviour {

namespace {
constexpr float tolerance = 1e-6f;
}  // namespace

std::optional<FrameTransform> frameFromPoints(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                              const Eigen::Vector3f& additional) {
    return math::relax::tryFrameToTransform(main, direction, additional, tolerance);
}

FrameShapePoints frameShapePoints(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                  const Eigen::Vector3f& additional, float mainDirectionLength,
                                  float mainAdditionalLength, float additionalOffset) {
    const Eigen::Vector3f toDirection = direction - main;
    const float length = toDirection.norm();
    const Eigen::Vector3f axis = length < tolerance ? Eigen::Vector3f::UnitX() : Eigen::Vector3f(toDirection / length);
    const Eigen::Vector3f toAdditional = additional - main;
    const Eigen::Vector3f offAxis = toAdditional - axis * toAdditional.dot(axis);
    FrameShapePoints points;
    points.direction = main + axis * mainDirectionLength;
    points.additional = main + axis * additionalOffset;
    const float offLength = offAxis.norm();
    if (offLength > tolerance) points.additional += offAxis / offLength * mainAdditionalLength;
    return points;
}

Eigen::Vector3f pointOnFrame(const FrameTransform& frame, const Eigen::Vector3f& local) {
    return frame.apply(local);
}

}  // namespace domain::scene::model::behaviour
