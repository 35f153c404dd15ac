#include "common/math/relax/frame_transform.h"

#include "common/zvk_exception.h"

namespace math::relax {

namespace {

template <class T>
std::optional<FrameTransform<T>> tryFrame(const Eigen::Matrix<T, 3, 1>& main, const Eigen::Matrix<T, 3, 1>& direction,
                                          const Eigen::Matrix<T, 3, 1>& additional, T epsilon) {
    using Vector = Eigen::Matrix<T, 3, 1>;
    Vector u = direction - main;
    Vector v = additional - main;
    if (!u.allFinite() || !v.allFinite()) return std::nullopt;
    const T epsilonSquared = epsilon * epsilon;
    if (u.squaredNorm() < epsilonSquared || v.squaredNorm() < epsilonSquared) return std::nullopt;
    if (u.squaredNorm() > T(0)) u.normalize();
    if (v.squaredNorm() > T(0)) v.normalize();
    Vector y = u.cross(v);
    if (y.squaredNorm() < epsilonSquared) return std::nullopt;
    y.normalize();
    Vector x = y.cross(u);
    if (x.squaredNorm() > T(0)) x.normalize();
    Eigen::Matrix<T, 3, 3> axes;
    axes.col(0) = x;
    axes.col(1) = y;
    axes.col(2) = u;
    // Eigen's conversion is the trace method, starting from the largest diagonal element
    // when the trace is not positive.
    return FrameTransform<T>{main, Eigen::Quaternion<T>(axes)};
}

}  // namespace

std::optional<FrameTransform<float>> tryFrameToTransform(const Eigen::Vector3f& main, const Eigen::Vector3f& direction,
                                                         const Eigen::Vector3f& additional, float epsilon) {
    return tryFrame(main, direction, additional, epsilon);
}

std::optional<FrameTransform<double>> tryFrameToTransform(const Eigen::Vector3d& main, const Eigen::Vector3d& direction,
                                                          const Eigen::Vector3d& additional, double epsilon) {
    return tryFrame(main, direction, additional, epsilon);
}

template <class T>
FrameTransform<T> frameToTransform(const Eigen::Matrix<T, 3, 1>& main, const Eigen::Matrix<T, 3, 1>& direction,
                                   const Eigen::Matrix<T, 3, 1>& additional) {
    auto frame = tryFrameToTransform(main, direction, additional, T(0.000001));
    if (!frame) throw common::ZvkException("Failed to create frame transform");
    return *frame;
}

template FrameTransform<float> frameToTransform<float>(const Eigen::Vector3f&, const Eigen::Vector3f&,
                                                       const Eigen::Vector3f&);
template FrameTransform<double> frameToTransform<double>(const Eigen::Vector3d&, const Eigen::Vector3d&,
                                                         const Eigen::Vector3d&);

}  // namespace math::relax
