#pragma once

#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/interpolation/detail/erased_type_range_ref.h"
#include "rig_engine/interpolators/s2.h"

// Splines on the sphere of directions and on the unit quaternions built from geodesic
// interpolations only, so that they reduce to the flat cubic splines on short arcs.
namespace rig_engine::interpolators {

template <class T>
using sphere_range = domain::scene::interpolation::detail::erased_type_range_ref<T>;

// The inner derivatives (radians per frame) of the spherical Bezier spline through the
// samples whose second derivative is continuous, with the end derivatives ds and de: 128
// damped Jacobi sweeps over the control points one frame ahead of the samples. sweeps, when
// given, receives the sweeps run (fewer only once a sweep changed nothing). Needs equal
// counts of at least two.
std::vector<Eigen::Vector3f> S_bezier_spline(const Eigen::Vector3f& ds, const Eigen::Vector3f& de,
                                             sphere_range<S2> values, sphere_range<int> frames, int* sweeps = nullptr);
std::vector<Eigen::Vector4f> S_bezier_spline(const Eigen::Vector4f& ds, const Eigen::Vector4f& de,
                                             sphere_range<Eigen::Quaternionf> values, sphere_range<int> frames,
                                             int* sweeps = nullptr);

// The non-uniform Catmull-Rom point at t with knots t0..t3, by Barry and Goldman's pyramid
// of geodesic interpolations.
S2 catmull_rom(const S2& p0, const S2& p1, const S2& p2, const S2& p3, float t0, float t1, float t2, float t3, float t);
Eigen::Quaternionf catmull_rom(const Eigen::Quaternionf& p0, const Eigen::Quaternionf& p1, const Eigen::Quaternionf& p2,
                               const Eigen::Quaternionf& p3, float t0, float t1, float t2, float t3, float t);

// Keeps the derivative d at the middle of three directions (frames ascending) from
// overshooting when a neighbour lies within about 30 degrees of it. All three flags are set
// by the callers; ranges of another size than three are a broken precondition.
void S_velocities_clamp(Eigen::Vector3f& d, sphere_range<S2> values, const int (&frames)[3], sphere_range<bool> flags);
// The same for every inner sample of a group, flags one per sample (a sample is clamped when
// its flag or the one before is set); counts must be equal and at least two.
void S_velocities_clamp(std::vector<Eigen::Vector3f>& d, sphere_range<S2> values, sphere_range<int> frames,
                        sphere_range<bool> flags);

}  // namespace rig_engine::interpolators
