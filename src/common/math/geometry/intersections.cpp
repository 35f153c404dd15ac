#include "common/math/geometry/intersections.h"

#include <algorithm>
#include <cmath>

#include "common/math/scalar_utils.h"

namespace math {

namespace {

template <typename T>
std::optional<Eigen::Vector3f> raySphere(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                         const Eigen::Vector3f& center, float radius) {
    using V = Eigen::Matrix<T, 3, 1>;
    const V o = origin.cast<T>();
    const V v = direction.cast<T>();
    const V c = center.cast<T>();
    const T r = static_cast<T>(radius);
    const T a = v.dot(v);
    const T b = T(2) * v.dot(o - c);
    const T cc = std::fma(-r, r, c.dot(c) + o.dot(o) - T(2) * o.dot(c));
    const T d = std::fma(b, b, -T(4) * a * cc);
    if (d < T(0)) return std::nullopt;
    const T root = std::sqrt(d);
    // Roots at exactly t = 0 do not count: a ray leaving the surface outwards has no hit.
    const T near = (-b - root) / (T(2) * a);
    if (near > T(0)) return (o + near * v).template cast<float>().eval();
    const T far = (-b + root) / (T(2) * a);
    if (far > T(0)) return (o + far * v).template cast<float>().eval();
    return std::nullopt;
}

// Parameter of the plane along origin + t·direction for t ≥ 0.
std::optional<float> rayPlaneParameter(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                       const Plane& plane) {
    const float s = plane.normal().dot(direction);
    if (s == 0.0f) return std::nullopt;
    const float t = -(plane.offset() + plane.normal().dot(origin)) / s;
    if (t >= 0.0f) return t;
    return std::nullopt;
}

}  // namespace

std::optional<Eigen::Vector3f> raySphereIntersection(const Ray& ray, const Eigen::Vector3f& center, float radius) {
    return raySphere<float>(ray.origin, ray.direction, center, radius);
}

std::optional<Eigen::Vector3f> raySphereIntersectionPrecise(const Ray& ray, const Eigen::Vector3f& center,
                                                            float radius) {
    return raySphere<double>(ray.origin, ray.direction, center, radius);
}

std::optional<Eigen::Vector3f> rayPlaneIntersection(const Ray& ray, const Plane& plane) {
    const auto t = rayPlaneParameter(ray.origin, ray.direction, plane);
    if (!t) return std::nullopt;
    return ray.origin + *t * ray.direction;
}

Eigen::Vector3f pointOnLine(const Eigen::Vector3f& start, float distance, const Eigen::Vector3f& towards) {
    return start + distance * (towards - start).normalized();
}

std::optional<Eigen::Vector3f> pointOnIntersectionPlanes(const Plane& a, const Plane& b) {
    // Minimum-norm solution of the 2×3 system: x = Aᵀ(AAᵀ)⁻¹r with r = (−da, −db).
    const Eigen::Vector3f& na = a.normal();
    const Eigen::Vector3f& nb = b.normal();
    const float aa = na.dot(na);
    const float ab = na.dot(nb);
    const float bb = nb.dot(nb);
    const float det = aa * bb - ab * ab;
    if (std::abs(det) <= 1e-5f) return std::nullopt;
    const float ra = -a.offset();
    const float rb = -b.offset();
    const float ka = (bb * ra - ab * rb) / det;
    const float kb = (aa * rb - ab * ra) / det;
    return (na * ka + nb * kb).eval();
}

std::optional<Line> lineOnIntersectionPlanes(const Plane& a, const Plane& b) {
    const auto point = pointOnIntersectionPlanes(a, b);
    if (!point) return std::nullopt;
    return Line(*point, a.normal().cross(b.normal()));
}

float distanceFromCircle1ToCommonChord(float r1, float r2, float d) {
    const float numerator = common::sqr(d) + (r1 - r2) * (r1 + r2);
    return static_cast<float>(static_cast<double>(numerator) * 0.5 / static_cast<double>(d));
}

std::optional<Circle3d> spheresIntersection(const Sphere& s1, const Sphere& s2) {
    const Eigen::Vector3f between = s2.center - s1.center;
    const float d = between.norm();
    if (d < 0.01f * std::min(s1.radius, s2.radius)) return std::nullopt;
    const float h = distanceFromCircle1ToCommonChord(s1.radius, s2.radius, d);
    const float radiusSquared = common::sqr(s1.radius) - common::sqr(h);
    if (radiusSquared <= 0.0f) return std::nullopt;
    const Eigen::Vector3f normal = between / d;
    return Circle3d{s1.center + normal * h, std::sqrt(radiusSquared), normal};
}

std::optional<Circle3d> spheresIntersectionExtended(const Sphere& s1, const Sphere& s2) {
    const Eigen::Vector3f between = s2.center - s1.center;
    const float d = between.norm();
    if (d < 0.01f * std::min(s1.radius, s2.radius)) return std::nullopt;
    if (auto circle = spheresIntersection(s1, s2)) return circle;
    const float r1 = s1.radius;
    const float r2 = s2.radius;
    const Eigen::Vector3f n = between / d;
    if (0.99f * d <= std::abs(r1 - r2)) {
        // Nested: halfway between the two surfaces along the centre line, from the larger centre.
        const float m = (r1 + r2 + d) / 2.0f;
        return Circle3d{r2 < r1 ? Eigen::Vector3f(s1.center + n * m) : Eigen::Vector3f(s2.center - n * m), 0.0f, n};
    }
    if (r1 + r2 <= 1.01f * d) {
        // Apart: the point dividing the centre line in the ratio of the radii.
        return Circle3d{s1.center + n * d * r1 / (r1 + r2), 0.0f, n};
    }
    return std::nullopt;
}

std::pair<float, float> spheresIntersectionVerticalMinMax(const Sphere& s1, const Sphere& s2) {
    const float horizontal = Eigen::Vector2f(s2.center.x() - s1.center.x(), s2.center.z() - s1.center.z()).norm();
    const Circle2d c1{{0.0f, s1.center.y()}, s1.radius};
    const Circle2d c2{{horizontal, s2.center.y()}, s2.radius};
    return circlesIntersectionMinMax(c1, c2, 1);
}

std::pair<Circle2d, Circle2d> spheresIntersectionHorisontalSlice(const Sphere& s1, const Sphere& s2, float y) {
    return {cutSphere(s1, y), cutSphere(s2, y)};
}

Circle2d cutSphere(const Sphere& s, float y) {
    return {{s.center.x(), s.center.z()}, std::sqrt(common::sqr(s.radius) - common::sqr(y - s.center.y()))};
}

Eigen::Vector2f rotateBy90Vector(const Eigen::Vector2f& v) {
    return {v.y(), -v.x()};
}

std::vector<Eigen::Vector2f> circlesIntersectionPoints(const Circle2d& c1, const Circle2d& c2) {
    const Eigen::Vector2f between = c2.center - c1.center;
    const float d = between.norm();
    const Eigen::Vector2f u = between / d;
    const Eigen::Vector2f p = rotateBy90Vector(u);
    const float a = distanceFromCircle1ToCommonChord(c1.radius, c2.radius, d);
    const float h = std::sqrt(common::sqr(c1.radius) - common::sqr(a));
    const Eigen::Vector2f m = c1.center + u * a;
    return {m + p * h, c1.center + u * c1.radius, m - p * h, c2.center - u * c2.radius};
}

bool within(const Eigen::Vector2f& p, const Circle2d& c) {
    const double r = c.radius;
    return r * r >= (p - c.center).cast<double>().squaredNorm();
}

std::pair<float, float> circlesIntersectionMinMax(const Circle2d& c1, const Circle2d& c2, int axis) {
    std::vector<Eigen::Vector2f> points = circlesIntersectionPoints(c1, c2);
    const Eigen::Vector2f e = axis == 0 ? Eigen::Vector2f::UnitX() : Eigen::Vector2f::UnitY();
    // The extreme points of one circle along the axis count when they lie in the other circle.
    for (const Eigen::Vector2f& candidate :
         {Eigen::Vector2f(c1.center - e * c1.radius), Eigen::Vector2f(c1.center + e * c1.radius)}) {
        if (within(candidate, c2)) points.push_back(candidate);
    }
    for (const Eigen::Vector2f& candidate :
         {Eigen::Vector2f(c2.center - e * c2.radius), Eigen::Vector2f(c2.center + e * c2.radius)}) {
        if (within(candidate, c1)) points.push_back(candidate);
    }
    float lo = points.front()[axis];
    float hi = lo;
    for (const auto& point : points) {
        if (point[axis] < lo) lo = point[axis];
        if (point[axis] > hi) hi = point[axis];
    }
    return {lo, hi};
}

float calcTriangleWidth(float a, float b) {
    return std::sqrt(a * a - b * b);
}

}  // namespace math

namespace common {

std::optional<Eigen::Vector3f> raySphereIntersection(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                     const Eigen::Vector3f& center, float radius) {
    return ::math::raySphereIntersection(::math::Ray{origin, direction}, center, radius);
}

std::optional<Eigen::Vector3f> rayPlaneIntersection(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                    const ::math::Plane& plane) {
    return ::math::rayPlaneIntersection(::math::Ray{origin, direction}, plane);
}

std::optional<Eigen::Vector3f> intersectLinePlane(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                  const ::math::Plane& plane) {
    if (auto hit = rayPlaneIntersection(origin, direction, plane)) return hit;
    if (auto behind = rayPlaneIntersection(origin, -direction, plane)) return behind;
    return std::nullopt;
}

bool checkIfPointIsInHalfSpace(const Eigen::Vector3f& normal, const Eigen::Vector3f& pointOnPlane,
                               const Eigen::Vector3f& point) {
    return (point - pointOnPlane).dot(normal) > 0.0f;
}

}  // namespace common
