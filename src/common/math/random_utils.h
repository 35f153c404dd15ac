#pragma once

#include <cstddef>

#include <Eigen/Core>

// Random numbers from the C library generator (rand(), shared process-wide state, not seeded here).
namespace common {

// A value in [lo, hi].
float randomFloat(float lo, float hi);
// Each component in [−s, s], drawn in the order x, y, z.
Eigen::Vector3f randomVector3f(float s);
// rand() mod n, or rand() for n = 0.
std::size_t randomSize(std::size_t n);
// rand() mod n, or rand() for n = 0.
int randomInt(int n);

}  // namespace common
