#include "domain/scene/model/behaviours/triangle_frame_geometry.h"

namespace domain::scene::model::behaviour {

namespace {
constexpr float tolerance = 1e-6f;
}  // namespace

std::optional<FrameTransform> frameFromPoints(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                              const Eigen::Vector3f& additional) {
    const Eigen::Vector3f d = direction - main;
    const Eigen::Vector3f a = additional - main;
    if (!d.allFinite() || !a.allFinite()) return std::nullopt;
    if (d.squaredNorm() < tolerance * tolerance || a.squaredNorm() < tolerance * tolerance) return std::nullopt;
    const Eigen::Vector3f z = d.normalized();
    const Eigen::Vector3f u = a.normalized();
    const Eigen::Vector3f y = z.cross(u);
    if (y.squaredNorm() < tolerance * tolerance) return std::nullopt;
    const Eigen::Vector3f yAxis = y.normalized();
    const Eigen::Vector3f xAxis = yAxis.cross(z).normalized();
    Eigen::Matrix3f axes;
    axes.col(0) = xAxis;
    axes.col(1) = yAxis;
    axes.col(2) = z;
    return FrameTransform{main, Eigen::Quaternionf(axes).normalized()};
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
    return frame.origin + frame.rotation * local;
}

}  // namespace domain::scene::model::behaviour
