#pragma once

#include <optional>

#include <Eigen/Core>
#include <Eigen/Geometry>

// Rigid transforms of the relaxation's triangle frames. A frame is given by a main point, a
// direction point and an additional point: Z runs from main to direction, Y is the triangle's
// normal Z × (additional − main), X = Y × Z; the additional point lies in the X-Z plane on +X.
namespace math::relax {

template <class T>
struct FrameTransform {
    // The main point.
    Eigen::Matrix<T, 3, 1> translation = Eigen::Matrix<T, 3, 1>::Zero();
    // The rotation whose matrix has the frame's axes X, Y, Z as columns.
    Eigen::Quaternion<T> rotation = Eigen::Quaternion<T>::Identity();

    // A point given in the frame's local coordinates, placed in the frame's space.
    Eigen::Matrix<T, 3, 1> apply(const Eigen::Matrix<T, 3, 1>& local) const { return translation + rotation * local; }
};

// The frame of the three points; empty when a coordinate is not finite, when direction or
// additional lies closer than epsilon to main, or when the points are nearly collinear.
std::optional<FrameTransform<float>> tryFrameToTransform(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                                         const Eigen::Vector3f& additional, float epsilon);
std::optional<FrameTransform<double>> tryFrameToTransform(const Eigen::Vector3d& main, const Eigen::Vector3d& direction,
                                                          const Eigen::Vector3d& additional, double epsilon);

// The frame of the three points with epsilon 1e-6; throws common::ZvkException "Failed to
// create frame transform" when it is degenerate.
template <class T>
FrameTransform<T> frameToTransform(const Eigen::Matrix<T, 3, 1>& main, const Eigen::Matrix<T, 3, 1>& direction,
                                   const Eigen::Matrix<T, 3, 1>& additional);

extern template FrameTransform<float> frameToTransform<float>(const Eigen::Vector3f&, const Eigen::Vector3f&,
                                                              const Eigen::Vector3f&);
extern template FrameTransform<double> frameToTransform<double>(const Eigen::Vector3d&, const Eigen::Vector3d&,
                                                                const Eigen::Vector3d&);

}  // namespace math::relax
