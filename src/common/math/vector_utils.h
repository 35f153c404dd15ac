#pragma once

#include <cstddef>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

// Standard vectors of numbers treated as mathematical vectors, and Vector3f helpers.
namespace common {

// Euclidean length; 0 for an empty vector.
float vectorLength(const std::vector<float>& v);
// Euclidean length; 0 for an empty vector.
double vectorLength(const std::vector<double>& v);
// Scales to unit length; false (vector unchanged) when empty, zero or not finite.
bool vectorNormalize(std::vector<float>& v);
// Scales to unit length; false (vector unchanged) when empty, zero or not finite.
bool vectorNormalize(std::vector<double>& v);
// Multiplies every element by s.
void vectorScale(std::vector<float>& v, float s);
// Multiplies every element by s.
void vectorScale(std::vector<double>& v, double s);
// vecRes[i] += s·vecToAdd[i] for every index of vecRes; vecRes must not be longer than vecToAdd.
void vectorAddWithScale(std::vector<float>& vecRes, const std::vector<float>& vecToAdd, float s);

// v − normal·(normal·v): v projected onto the plane through the origin with the unit normal.
Eigen::Vector3f projectVectorOnBasicPlane(const Eigen::Vector3f& normal, const Eigen::Vector3f& v);
// True when no coefficient is infinite or NaN.
bool isFiniteV3f(const Eigen::Vector3f& v);
// True when no coefficient is infinite or NaN.
bool isFiniteQf(const Eigen::Quaternionf& q);
// (a.x·b.x, a.y·b.y, a.z·b.z).
Eigen::Vector3f multiplyByComponents(const Eigen::Vector3f& a, const Eigen::Vector3f& b);
// (a.x/b.x, a.y/b.y, a.z/b.z).
Eigen::Vector3f divideByComponents(const Eigen::Vector3f& a, const Eigen::Vector3f& b);
// The unit axis i (0 X, 1 Y, 2 Z); throws std::out_of_range for i ≥ 3.
const Eigen::Vector3f& unitVector(std::size_t i);

}  // namespace common
