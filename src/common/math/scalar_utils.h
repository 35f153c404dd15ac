#pragma once

#include <vector>

namespace math {

// Real roots of a·t² + b·t + c: two for a positive discriminant, in the order (−b − √D)/(2a),
// (√D − b)/(2a); one (−b/(2a)) for D = 0, or for D < 0 when realPartOfComplexRoots is set
// (the common real part); none otherwise. a = 0 is not treated specially.
std::vector<float> solveQuadraticEquationInRealPart(float a, float b, float c, bool realPartOfComplexRoots);

}  // namespace math

namespace common {

// x·x.
float sqr(float x);
// Rises linearly from 0 at x0 to 1 at x1, clamped to [0, 1]; x0 = x1 gives a non-finite value.
float stepLinearFunc(float x, float x0, float x1);
// |a − b| < eps.
bool isEqual(double a, double b, double eps);
// Equal values, or finite values within eps, or of the same sign at most maxUlps floats apart.
bool isEqualRelative(float a, float b, unsigned maxUlps, float eps);

}  // namespace common
