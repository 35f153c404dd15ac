#include "common/math/geometry/circle_points.h"

#include <cmath>

#include "common/math/rotation_utils.h"

namespace common::geometry::utils {

std::vector<Eigen::Vector2f> circlePoints2d(std::size_t count, float radius, float angle, bool closed) {
    const float step = angle / static_cast<float>(count);
    const float s = std::sin(step);
    const float c = std::cos(step);
    std::vector<Eigen::Vector2f> points;
    points.reserve(count + (closed ? 1 : 0));
    Eigen::Vector2f point(radius, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(point);
        point = Eigen::Vector2f(std::fma(c, point.x(), -(s * point.y())), std::fma(s, point.x(), c * point.y()));
    }
    if (closed) points.push_back(point);
    return points;
}

std::vector<Eigen::Vector3f> circlePoints3d(std::size_t count, float radius, float angle, float z) {
    std::vector<Eigen::Vector3f> points;
    points.reserve(count);
    for (const auto& p : circlePoints2d(count, radius, angle, false)) points.emplace_back(p.x(), p.y(), z);
    return points;
}

std::vector<Eigen::Vector3f> circlePoints3d(std::size_t count, const Eigen::Vector3f& normal,
                                            const Eigen::Vector3f& center, float radius, float angle) {
    const Eigen::Quaternionf turn = ::math::getFromTwoVectors(Eigen::Vector3f::UnitZ(), normal);
    std::vector<Eigen::Vector3f> points = circlePoints3d(count, radius, angle, 0.0f);
    for (auto& p : points) p = turn * p + center;
    return points;
}

}  // namespace common::geometry::utils
