#include "common/optimizers/simplex.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "logger/scoped_logger.h"

namespace common::simplex {
namespace {

// Convergence threshold on the mean absolute change of the vertex sum between iterations.
constexpr double kTolerance = 0.001;

template <typename Scalar>
using PointT = Eigen::Array<Scalar, Eigen::Dynamic, 1>;
template <typename Scalar>
using SimplexT = Eigen::Array<Scalar, Eigen::Dynamic, Eigen::Dynamic>;

// Nelder-Mead with reflection 1, expansion 2, inside contraction 0.5 and shrink 0.5. The result is
// the best vertex as found at the start of the last iteration begun, so a better vertex made by the
// last step itself is not looked at; callers rely on that exact count of objective calls.
template <typename Scalar, typename Function>
std::pair<PointT<Scalar>, Scalar> downhillSimplex(const Function& objective, const PointT<Scalar>& x,
                                                  SimplexT<Scalar> simplex, Scalar tolerance,
                                                  std::uint64_t maxIterations) {
    const Eigen::Index n = x.size();
    VK_CHECK(simplex.rows() == n && simplex.cols() == n + 1, "the start simplex must be n x (n + 1)");

    std::vector<Scalar> values(static_cast<std::size_t>(n + 1));
    const auto evaluateAll = [&] {
        for (Eigen::Index i = 0; i <= n; ++i) {
            values[i] = objective(PointT<Scalar>(simplex.col(i)));
        }
    };
    evaluateAll();

    const auto replaceWorst = [&](Eigen::Index worst, const PointT<Scalar>& point, Scalar value) {
        simplex.col(worst) = point;
        values[worst] = value;
    };

    PointT<Scalar> previousSum = PointT<Scalar>::Zero(n);
    Eigen::Index best = 0;
    for (std::uint64_t iteration = 0; iteration < maxIterations; ++iteration) {
        best = 0;
        Eigen::Index worst = 0;
        for (Eigen::Index i = 1; i <= n; ++i) {
            if (values[i] < values[best]) {
                best = i;
            }
            if (values[i] > values[worst]) {
                worst = i;
            }
        }
        // Vertex 0 is the starting candidate whatever its value, so when it is the worst it also
        // stays the second worst.
        Eigen::Index secondWorst = 0;
        for (Eigen::Index l = 1; l <= n; ++l) {
            if (values[l] > values[secondWorst] && values[l] < values[worst]) {
                secondWorst = l;
            }
        }

        const PointT<Scalar> sumOthers = simplex.rowwise().sum() - simplex.col(worst);
        const PointT<Scalar> sum = sumOthers + simplex.col(worst);
        // With no coordinates there is nothing to move.
        if (n == 0 || (previousSum - sum).abs().sum() / static_cast<Scalar>(n) < tolerance) {
            break;
        }
        previousSum = sum;

        const PointT<Scalar> centroid = sumOthers / static_cast<Scalar>(n);
        const PointT<Scalar> worstPoint = simplex.col(worst);
        const PointT<Scalar> reflected = centroid + (centroid - worstPoint);
        const Scalar reflectedValue = objective(reflected);

        if (values[best] <= reflectedValue && reflectedValue <= values[secondWorst]) {
            replaceWorst(worst, reflected, reflectedValue);
        } else if (reflectedValue < values[best]) {
            const PointT<Scalar> expanded = reflected + (reflected - centroid);
            const Scalar expandedValue = objective(expanded);
            if (expandedValue < reflectedValue) {
                replaceWorst(worst, expanded, expandedValue);
            } else {
                replaceWorst(worst, reflected, reflectedValue);
            }
        } else if (reflectedValue > values[secondWorst]) {
            const PointT<Scalar> contracted = centroid + Scalar(0.5) * (worstPoint - centroid);
            const Scalar contractedValue = objective(contracted);
            if (contractedValue < values[worst]) {
                replaceWorst(worst, contracted, contractedValue);
            } else {
                const PointT<Scalar> bestPoint = simplex.col(best);
                simplex = (Scalar(0.5) * (simplex.colwise() - bestPoint)).colwise() + bestPoint;
                evaluateAll();
            }
        }
        // Otherwise the reflected value is NaN and the simplex stays as it is.
    }
    return {PointT<Scalar>(simplex.col(best)), values[best]};
}

// Strides of the linear node index: the last dimension varies fastest.
Counts getBlockSizes(const Counts& counts) {
    const Eigen::Index n = counts.size();
    Counts blocks(n);
    int block = 1;
    for (Eigen::Index d = n - 1; d >= 0; --d) {
        blocks[d] = block;
        block *= counts[d];
    }
    return blocks;
}

// Number of grid nodes; refuses counts that leave no node or more nodes than a 32-bit index holds.
int totalNodes(const Counts& counts) {
    std::int64_t total = 1;
    for (Eigen::Index d = 0; d < counts.size(); ++d) {
        if (counts[d] < 1) {
            throw std::invalid_argument("simplex grid search: every count must be at least 1");
        }
        total *= counts[d];
        if (total > std::numeric_limits<int>::max()) {
            throw std::length_error("simplex grid search: too many grid nodes");
        }
    }
    return static_cast<int>(total);
}

// Per-dimension indices of the node with linear index k.
Point nodeIndices(int k, const Counts& counts, const Counts& blocks) {
    Point indices(counts.size());
    for (Eigen::Index d = 0; d < counts.size(); ++d) {
        indices[d] = (k / blocks[d]) % counts[d];
    }
    return indices;
}

// Evaluates every node of the grid in parallel, each task writing only its own slot, then picks
// the first smallest value on the calling thread so that the answer does not depend on scheduling.
// The points are kept as the columns of one array: a million separate points would cost a million
// allocations and frees.
template <typename NodeRun>
Point bestOfGrid(const Counts& counts, Eigen::Index pointSize, const NodeRun& run) {
    const int total = totalNodes(counts);
    const Counts blocks = getBlockSizes(counts);
    Array2D points(pointSize, total);
    std::vector<double> values(static_cast<std::size_t>(total), 0.0);
    tbb::parallel_for(tbb::blocked_range<int>(0, total, 1), [&](const tbb::blocked_range<int>& range) {
        for (int k = range.begin(); k != range.end(); ++k) {
            const auto [point, value] = run(nodeIndices(k, counts, blocks));
            values[k] = value;
            points.col(k) = point;
        }
    });
    // A NaN in slot 0 stays the choice: nothing compares less than it.
    std::size_t best = 0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (values[k] < values[best]) {
            best = k;
        }
    }
    return points.col(static_cast<Eigen::Index>(best));
}

}  // namespace

RunResult performOptimization(const Objective& objective, const Point& x, std::uint64_t maxIterations) {
    const Eigen::Index n = x.size();
    Array2D simplex = x.replicate(1, n + 1);
    for (Eigen::Index j = 0; j < n; ++j) {
        simplex(j, j + 1) *= 2.0;
    }
    return downhillSimplex<double>(objective, x, std::move(simplex), kTolerance, maxIterations);
}

RunResult performOptimization(const Objective& objective, const Point& x, Array2D simplex,
                              std::uint64_t maxIterations) {
    return downhillSimplex<double>(objective, x, std::move(simplex), kTolerance, maxIterations);
}

Array2D prepareStartSimplex(const Point& x, const Point& steps) {
    VK_CHECK(steps.size() == x.size(), "start simplex steps must have one entry per coordinate");
    const Eigen::Index n = x.size();
    Array2D simplex = x.replicate(1, n + 1);
    for (Eigen::Index j = 0; j < n; ++j) {
        simplex(j, j + 1) += steps[j];
    }
    return simplex;
}

Point findMinimumInGridND(const Objective& objective, const Point& origin, const Point& step, const Counts& counts) {
    VK_CHECK(origin.size() == step.size() && step.size() == counts.size(),
             "grid origin, step and counts must have the same size");
    return bestOfGrid(counts, step.size(), [&](const Point& indices) {
        Point node = origin + indices * step;
        const double value = objective(node);
        return RunResult{std::move(node), value};
    });
}

Point findMinimumWithMultipleSimplex(const Objective& objective, const Array2D& bounds, const Counts& counts,
                                     std::uint64_t maxIterations) {
    VK_CHECK(bounds.cols() == 2 && bounds.rows() == counts.size(),
             "bounds must have two columns and one row per count");
    const Point cell = (bounds.col(1) - bounds.col(0)) / counts.cast<double>();
    const Point size = 0.4 * cell;
    const Point firstCentre = bounds.col(0) + 0.5 * cell;
    return bestOfGrid(counts, counts.size(), [&](const Point& indices) {
        const Point centre = firstCentre + indices * cell;
        return downhillSimplex<double>(objective, centre, prepareStartSimplex(centre, size), kTolerance, maxIterations);
    });
}

}  // namespace common::simplex
