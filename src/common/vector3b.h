#pragma once

#include <Eigen/Core>

namespace common {

// Three flags x, y, z (for example per-axis locks).
using Vector3b = Eigen::Matrix<bool, 3, 1>;

}  // namespace common
