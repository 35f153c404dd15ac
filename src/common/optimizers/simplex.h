#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <Eigen/Core>

// Derivative-free minimisation of a scalar objective of a few real variables: a downhill-simplex
// (Nelder-Mead) search, an exhaustive grid search and a multi-start simplex search over a grid of
// cells. The grid searches spread their work over oneTBB worker threads and block until done.
namespace common::simplex {

// A point of n coordinates.
using Point = Eigen::Array<double, Eigen::Dynamic, 1>;
// A column-major 2-D array; a simplex is n rows by n + 1 columns, one vertex per column.
using Array2D = Eigen::Array<double, Eigen::Dynamic, Eigen::Dynamic>;
// One count per dimension.
using Counts = Eigen::Array<int, Eigen::Dynamic, 1>;
// Function to minimise; lower is better. The grid searches call it from several threads at once.
using Objective = std::function<double(const Point&)>;
// The vertex taken as best and its objective value.
using RunResult = std::pair<Point, double>;

// Downhill simplex from x and n more vertices, vertex j + 1 being x with coordinate j doubled
// (a zero coordinate gives a vertex equal to x). Runs at most maxIterations iterations.
RunResult performOptimization(const Objective& objective, const Point& x, std::uint64_t maxIterations);

// Downhill simplex from the given start simplex (n rows, n + 1 columns, n = x.size()).
// Only the size of x is used.
RunResult performOptimization(const Objective& objective, const Point& x, Array2D simplex, std::uint64_t maxIterations);

// Start simplex whose vertex 0 is x and vertex j + 1 is x with steps[j] added to coordinate j.
Array2D prepareStartSimplex(const Point& x, const Point& steps);

// Evaluates the objective at every node origin + i * step, i = 0 ... counts - 1 per dimension, and
// returns the node of smallest value; among equal values the one of lowest linear index (first
// dimension most significant). Every count must be at least 1.
Point findMinimumInGridND(const Objective& objective, const Point& origin, const Point& step, const Counts& counts);

// Splits the box bounds (n rows: column 0 lower, column 1 upper) into counts cells per dimension, runs
// one downhill simplex from each cell centre with a start simplex of 0.4 cell per dimension, and
// returns the best point found (first in linear cell order among equals). The runs may leave their
// cells and the box. Every count must be at least 1.
Point findMinimumWithMultipleSimplex(const Objective& objective, const Array2D& bounds, const Counts& counts,
                                     std::uint64_t maxIterations);

}  // namespace common::simplex
