#pragma once

// The shared computation of the spline chain nodes: joints sampled along a natural cubic
// spline through control points (chord-length parameter), bones carried along by parallel
// transport and twisted by the control orientations.

#include <span>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace domain::scene::rig_node::library::detail {

// Writes start, then the running sums of values: out holds values.size() + 1 floats.
void scanl(std::span<const float> values, std::span<float> out, float start);

// The signed angle (radians) by which q2 is turned about its own Y axis relative to q1.
float extract_twist(const Eigen::Quaternionf& q1, const Eigen::Quaternionf& q2);

// Joint positions at the stations (distances along the curve from the first point): a
// natural cubic spline per coordinate over the knots (chord parameters, strictly
// increasing) through points; stations past the last knot continue the last segment.
// knots.size() == points.size() >= 2 = n; slopes and delta are work arrays of 3·n floats, beta
// one of n, rows one of 6·n.
void generate_positions(std::span<const Eigen::Vector3f> points, std::span<const float> knots,
                        std::span<const float> stations, std::span<Eigen::Vector3f> out, std::span<float> slopes,
                        std::span<float> beta, std::span<float> delta, std::span<float> rows);

// Bone twists (radians) at the stations, interpolated between the cumulative twists of the
// control orientations over the chord parameters; held at the last one beyond it.
// cumulative holds orientations.size() floats of work; knots covers every orientation.
void generate_twists(std::span<const Eigen::Quaternionf> orientations, std::span<const float> knots,
                     std::span<const float> stations, std::span<float> cumulative, std::span<float> out);

// Parallel transport: rotations[i + 1] = FromTwoVectors(bone i, bone i + 1) · rotations[i]
// for the bones' unit directions (each bone's vector normalised); rotations[0] is given.
void generate_rotations(std::span<const Eigen::Vector3f> directions, std::span<Eigen::Quaternionf> rotations);

// Lays lengths.size() bones along the spline through points (orientations belong to the
// first orientations.size() >= 1 points) and writes each bone's start and orientation.
// A length that is not finite and positive counts as 1; coincident consecutive points count
// once. Needs points.size() >= orientations.size() >= 1 when there are bones, and outputs of
// lengths.size() elements.
void ik_spline_impl(std::span<const Eigen::Vector3f> points, std::span<const Eigen::Quaternionf> orientations,
                    std::span<const float> lengths, std::span<Eigen::Vector3f> out_positions,
                    std::span<Eigen::Quaternionf> out_orientations);

}  // namespace domain::scene::rig_node::library::detail
