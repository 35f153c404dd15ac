#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/geometry/circle.h"
#include "common/math/geometry/ray.h"
#include "common/math/geometry/sphere.h"

// Intersections of rays, planes, spheres and circles. Planes are n·x + d = 0; Y is vertical.
namespace math {

using Plane = Eigen::Hyperplane<float, 3>;
using Line = Eigen::ParametrizedLine<float, 3>;

// The first point of the sphere along the ray at t > 0 (from inside: the far side).
std::optional<Eigen::Vector3f> raySphereIntersection(const Ray& ray, const Eigen::Vector3f& center, float radius);
// raySphereIntersection computed in double precision.
std::optional<Eigen::Vector3f> raySphereIntersectionPrecise(const Ray& ray, const Eigen::Vector3f& center,
                                                            float radius);
// The plane's point along the ray at t ≥ 0; a ray parallel to the plane never hits.
std::optional<Eigen::Vector3f> rayPlaneIntersection(const Ray& ray, const Plane& plane);
// start moved by distance towards the point towards (start itself when they coincide).
Eigen::Vector3f pointOnLine(const Eigen::Vector3f& start, float distance, const Eigen::Vector3f& towards);

// The point of the two planes' common line nearest the origin; empty for (nearly) parallel planes.
std::optional<Eigen::Vector3f> pointOnIntersectionPlanes(const Plane& a, const Plane& b);
// The common line: that point and the direction a.normal × b.normal (not normalised).
std::optional<Line> lineOnIntersectionPlanes(const Plane& a, const Plane& b);

// The circle where two spheres meet; empty for nearly concentric or non-meeting spheres.
std::optional<Circle3d> spheresIntersection(const Sphere& s1, const Sphere& s2);
// As spheresIntersection, but spheres apart or nested give a point-like circle between them.
std::optional<Circle3d> spheresIntersectionExtended(const Sphere& s1, const Sphere& s2);
// (lowest, highest) Y of the region common to both spheres.
std::pair<float, float> spheresIntersectionVerticalMinMax(const Sphere& s1, const Sphere& s2);
// Both spheres cut by the plane Y = y.
std::pair<Circle2d, Circle2d> spheresIntersectionHorisontalSlice(const Sphere& s1, const Sphere& s2, float y);
// The sphere cut by the plane Y = y, in (x, z) coordinates; NaN radius when the plane misses.
Circle2d cutSphere(const Sphere& s, float y);

// (v.y, −v.x): a quarter turn clockwise.
Eigen::Vector2f rotateBy90Vector(const Eigen::Vector2f& v);
// The two crossing points and, between them, the facing points of the circles:
// m + p·h, C1 + u·r1, m − p·h, C2 − u·r2. The circles are expected to intersect.
std::vector<Eigen::Vector2f> circlesIntersectionPoints(const Circle2d& c1, const Circle2d& c2);
// True when p lies in the circle, boundary included.
bool within(const Eigen::Vector2f& p, const Circle2d& c);
// (min, max) of coordinate axis (0 x, 1 y) over the lens common to both circles.
std::pair<float, float> circlesIntersectionMinMax(const Circle2d& c1, const Circle2d& c2, int axis);

// sqrt(a² − b²): the other leg of a right triangle with hypotenuse a and leg b.
float calcTriangleWidth(float a, float b);
// Distance from the first circle's centre to the common chord of circles whose centres are d apart.
float distanceFromCircle1ToCommonChord(float r1, float r2, float d);

}  // namespace math

namespace common {

// math::raySphereIntersection with the ray given as two vectors.
std::optional<Eigen::Vector3f> raySphereIntersection(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                     const Eigen::Vector3f& center, float radius);
// math::rayPlaneIntersection with the ray given as two vectors.
std::optional<Eigen::Vector3f> rayPlaneIntersection(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                    const ::math::Plane& plane);
// The plane's point on the whole line through origin (either direction); empty when parallel.
std::optional<Eigen::Vector3f> intersectLinePlane(const Eigen::Vector3f& origin, const Eigen::Vector3f& direction,
                                                  const ::math::Plane& plane);
// True when point lies strictly on the side the normal points to.
bool checkIfPointIsInHalfSpace(const Eigen::Vector3f& normal, const Eigen::Vector3f& pointOnPlane,
                               const Eigen::Vector3f& point);

}  // namespace common
