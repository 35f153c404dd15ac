#include "common/optimizers/simplex.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace common::simplex {
namespace {

Point point(std::initializer_list<double> values) {
    Point p(static_cast<Eigen::Index>(values.size()));
    Eigen::Index i = 0;
    for (double v : values) {
        p[i++] = v;
    }
    return p;
}

Counts counts(std::initializer_list<int> values) {
    Counts c(static_cast<Eigen::Index>(values.size()));
    Eigen::Index i = 0;
    for (int v : values) {
        c[i++] = v;
    }
    return c;
}

// Wraps an objective and counts its calls (safely from several threads).
struct CountingObjective {
    std::function<double(const Point&)> function;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    Objective objective() const {
        return [f = function, c = calls](const Point& x) {
            ++*c;
            return f(x);
        };
    }
};

// Runs Debian's Python with scipy and returns what the script prints.
std::string runPython(const std::string& script) {
    const std::string command = std::string(VK_PYTHON) + " -c '" + script + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot start " + command);
    }
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pclose(pipe) != 0) {
        throw std::runtime_error("python failed: " + output);
    }
    return output;
}

Point parsePoint(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;) {
        values.push_back(v);
    }
    return Eigen::Map<const Point>(values.data(), static_cast<Eigen::Index>(values.size()));
}

double rosenbrock(const Point& p) {
    return 100.0 * std::pow(p[1] - p[0] * p[0], 2) + std::pow(1.0 - p[0], 2);
}

struct KnownMinimum {
    const char* name;
    std::function<double(const Point&)> function;
    Point start;
    Point steps;
    Point minimum;
    double minimumValue;
};

class DownhillKnownMinimum : public testing::TestWithParam<KnownMinimum> {};

TEST_P(DownhillKnownMinimum, ConvergesNearTheMinimum) {
    const KnownMinimum& c = GetParam();
    const auto [x, value] = performOptimization(c.function, c.start, prepareStartSimplex(c.start, c.steps), 10000);
    EXPECT_LT((x - c.minimum).abs().maxCoeff(), 0.02) << x.transpose();
    EXPECT_NEAR(value, c.minimumValue, 1e-3);
    EXPECT_DOUBLE_EQ(value, c.function(x));
}

INSTANTIATE_TEST_SUITE_P(
    Functions, DownhillKnownMinimum,
    testing::Values(KnownMinimum{"Bowl",
                                 [](const Point& p) {
                                     return ((p - point({3, -2, 0.5})).square() * point({1, 4, 9})).sum() + 7;
                                 },
                                 point({0, 0, 0}), point({1, 1, 1}), point({3, -2, 0.5}), 7.0},
                    KnownMinimum{"Rosenbrock", rosenbrock, point({-1.2, 1.0}), point({0.5, 0.5}), point({1, 1}), 0.0},
                    KnownMinimum{"Booth",
                                 [](const Point& p) {
                                     return std::pow(p[0] + 2 * p[1] - 7, 2) + std::pow(2 * p[0] + p[1] - 5, 2);
                                 },
                                 point({-4, 6}), point({1, 1}), point({1, 3}), 0.0},
                    KnownMinimum{"Abs", [](const Point& p) { return std::abs(p[0] - 2.5) + 1; }, point({-3}),
                                 point({1}), point({2.5}), 1.0}),
    [](const testing::TestParamInfo<KnownMinimum>& info) { return std::string(info.param.name); });

TEST(DownhillSimplex, AgreesWithScipyOnASmoothConvexFunction) {
    const auto f = [](const Point& p) {
        return std::exp(p[0] - 2 * p[1]) + std::exp(p[1] - p[0]) + std::pow(p[0] - 1, 2) + 0.5 * p[1] * p[1];
    };
    const Point reference = parsePoint(
        runPython("import numpy as np\n"
                  "from scipy.optimize import minimize\n"
                  "f = lambda p: np.exp(p[0] - 2*p[1]) + np.exp(p[1] - p[0]) + (p[0] - 1)**2 + 0.5*p[1]**2\n"
                  "r = minimize(f, [2.0, 2.0], method=\"Nelder-Mead\", options={\"xatol\": 1e-10, \"fatol\": 1e-12})\n"
                  "print(repr(r.x[0]), repr(r.x[1]))\n"));
    ASSERT_EQ(reference.size(), 2);
    const auto [x, value] = performOptimization(f, point({2, 2}), 10000);
    EXPECT_LT((x - reference).abs().maxCoeff(), 0.01) << x.transpose() << " vs " << reference.transpose();
    EXPECT_NEAR(value, f(reference), 1e-4);
}

TEST(DownhillSimplex, ZeroIterationsReturnVertexZeroAfterEvaluatingEveryVertex) {
    CountingObjective counted{[](const Point& p) { return (p - 5).square().sum(); }};
    const Point x = point({1, 2, 3});
    const auto [best, value] = performOptimization(counted.objective(), x, 0);
    EXPECT_TRUE((best == x).all());
    EXPECT_DOUBLE_EQ(value, 16 + 9 + 4);
    EXPECT_EQ(*counted.calls, 4);
}

TEST(DownhillSimplex, ZeroStartStopsAtOnce) {
    CountingObjective counted{[](const Point& p) { return (p - 5).square().sum(); }};
    const auto [best, value] = performOptimization(counted.objective(), Point::Zero(3), 1000);
    EXPECT_TRUE((best == 0).all());
    EXPECT_DOUBLE_EQ(value, 75);
    EXPECT_EQ(*counted.calls, 4);
}

TEST(DownhillSimplex, DoublingStartSimplexLeavesZeroCoordinatesInPlace) {
    std::vector<Point> seen;
    const Objective record = [&](const Point& p) {
        seen.push_back(p);
        return 0.0;
    };
    performOptimization(record, point({3, 0}), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE((seen[0] == point({3, 0})).all());
    EXPECT_TRUE((seen[1] == point({6, 0})).all());
    EXPECT_TRUE((seen[2] == point({3, 0})).all());
}

TEST(DownhillSimplex, PrepareStartSimplexAddsOneStepPerVertex) {
    const Array2D simplex = prepareStartSimplex(point({1, 2}), point({0.5, -1}));
    Array2D expected(2, 3);
    expected << 1, 1.5, 1,  //
        2, 2, 1;
    EXPECT_TRUE((simplex == expected).all()) << simplex;
}

// Hand-traced runs of a one-dimensional simplex: the result is the best vertex as seen at the start
// of the last iteration, and each iteration costs 1, 2 or n + 3 objective calls.
struct TracedRun {
    const char* name;
    std::function<double(const Point&)> function;
    double vertex0;
    double vertex1;
    std::uint64_t maxIterations;
    double bestX;
    int calls;
};

class DownhillTrace : public testing::TestWithParam<TracedRun> {};

TEST_P(DownhillTrace, MatchesHandTrace) {
    const TracedRun& c = GetParam();
    CountingObjective counted{c.function};
    Array2D simplex(1, 2);
    simplex << c.vertex0, c.vertex1;
    const auto [x, value] = performOptimization(counted.objective(), point({0}), simplex, c.maxIterations);
    EXPECT_DOUBLE_EQ(x[0], c.bestX);
    EXPECT_DOUBLE_EQ(value, c.function(x));
    EXPECT_EQ(*counted.calls, c.calls);
}

double square(const Point& p) {
    return p[0] * p[0];
}

// |x| with a tall bump at 0.5, so that contracting towards 1 fails and the simplex shrinks.
double bump(const Point& p) {
    return std::abs(p[0]) + 3 * std::exp(-100 * (p[0] - 0.5) * (p[0] - 0.5));
}

double nanBelowZero(const Point& p) {
    return p[0] < 0 ? std::numeric_limits<double>::quiet_NaN() : p[0] * p[0];
}

INSTANTIATE_TEST_SUITE_P(Runs, DownhillTrace,
                         testing::Values(
                             // Reflection to 0 beats the best, expansion to -2 does not: 0 replaces 4, but the
                             // iteration's best was 2 and that is the answer.
                             TracedRun{"ExpansionTriedOneIteration", square, 4, 2, 1, 2, 4},
                             // Then reflection to -2 is worse; contraction to 1 is kept.
                             TracedRun{"ContractionSecondIteration", square, 4, 2, 2, 0, 6},
                             // Reflection to -1 is worse than the best, contraction to 0.5 hits the bump: shrink
                             // towards 0 and evaluate both vertices again.
                             TracedRun{"Shrink", bump, 0, 1, 1, 0, 6},
                             // A NaN reflection leaves the simplex alone; the unchanged vertex sum then stops the run.
                             TracedRun{"NanReflection", nanBelowZero, 0, 1, 100, 0, 3}),
                         [](const testing::TestParamInfo<TracedRun>& info) { return std::string(info.param.name); });

TEST(DownhillSimplex, EqualValuesPickTheLowestIndices) {
    // All three vertices tie: best and worst are both vertex 0. The vertex sum (3, 3) is far from
    // zero, so the first iteration reflects vertex 0 through the centroid of the other two.
    std::vector<Point> seen;
    const Objective flat = [&](const Point& p) {
        seen.push_back(p);
        return 1.0;
    };
    Array2D simplex(2, 3);
    simplex << 0, 2, 1,  //
        0, 1, 2;
    performOptimization(flat, point({0, 0}), simplex, 1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE((seen[3] == point({3, 3})).all()) << seen[3].transpose();
}

TEST(DownhillSimplex, EmptyObjectiveThrowsBadFunctionCall) {
    EXPECT_THROW(performOptimization(Objective{}, point({1}), 10), std::bad_function_call);
}

TEST(DownhillSimplex, ObjectiveExceptionPropagates) {
    const Objective failing = [](const Point&) -> double { throw std::domain_error("no value here"); };
    EXPECT_THROW(performOptimization(failing, point({1, 1}), 10), std::domain_error);
}

TEST(DownhillSimplexDeathTest, MisshapenSimplexIsABrokenContract) {
    EXPECT_DEATH(performOptimization(square, point({1}), Array2D::Zero(1, 3), 10), "");
    EXPECT_DEATH(prepareStartSimplex(point({1, 2}), point({1})), "");
}

TEST(GridSearch, VisitsEveryNodeFromTheOriginCorner) {
    std::mutex mutex;
    std::multiset<std::pair<double, double>> visited;
    const Objective record = [&](const Point& p) {
        std::lock_guard lock(mutex);
        visited.emplace(p[0], p[1]);
        return 0.0;
    };
    const Point best = findMinimumInGridND(record, point({1, -1}), point({0.5, 2}), counts({2, 3}));
    const std::multiset<std::pair<double, double>> expected{{1, -1}, {1, 1}, {1, 3}, {1.5, -1}, {1.5, 1}, {1.5, 3}};
    EXPECT_EQ(visited, expected);
    // All values tie: linear index 0, the origin, wins.
    EXPECT_TRUE((best == point({1, -1})).all());
}

TEST(GridSearch, LinearOrderHasTheLastDimensionFastest) {
    // Counts (2, 3): linear index k is node (k / 3, k % 3). Make node k the only zero and expect
    // it back; then give two nodes equal minima and expect the one of lower linear index.
    for (int k = 0; k < 6; ++k) {
        const Point target = point({double(k / 3), double(k % 3)});
        const Objective f = [&](const Point& p) { return (p == target).all() ? 0.0 : 1.0; };
        EXPECT_TRUE((findMinimumInGridND(f, point({0, 0}), point({1, 1}), counts({2, 3})) == target).all()) << k;
    }
    const Objective twoMinima = [](const Point& p) {
        return (p == point({1, 0})).all() || (p == point({0, 2})).all() ? -1.0 : 0.0;
    };
    EXPECT_TRUE((findMinimumInGridND(twoMinima, point({0, 0}), point({1, 1}), counts({2, 3})) == point({0, 2})).all());
}

TEST(GridSearch, FindsTheNodeNearestAQuadraticMinimum) {
    const Objective f = [](const Point& p) { return (p - point({0.32, -0.71, 0.05})).square().sum(); };
    const Point best = findMinimumInGridND(f, point({-1, -1, -1}), point({0.1, 0.1, 0.1}), counts({21, 21, 21}));
    EXPECT_TRUE(((best - point({0.3, -0.7, 0.0})).abs() < 1e-9).all()) << best.transpose();
}

TEST(GridSearch, NanAtTheFirstNodeStaysTheChoice) {
    const Objective f = [](const Point& p) { return p[0] == 0 ? std::numeric_limits<double>::quiet_NaN() : -p[0]; };
    EXPECT_EQ(findMinimumInGridND(f, point({0}), point({1}), counts({4}))[0], 0.0);
}

TEST(GridSearch, NoDimensionsIsOneNode) {
    CountingObjective counted{[](const Point&) { return 2.0; }};
    EXPECT_EQ(findMinimumInGridND(counted.objective(), Point(), Point(), Counts()).size(), 0);
    EXPECT_EQ(*counted.calls, 1);
}

TEST(GridSearch, RefusesCountsThatLeaveNoNodeOrTooMany) {
    const Objective f = [](const Point&) { return 0.0; };
    EXPECT_THROW(findMinimumInGridND(f, point({0, 0}), point({1, 1}), counts({2, 0})), std::invalid_argument);
    EXPECT_THROW(findMinimumInGridND(f, point({0}), point({1}), counts({-3})), std::invalid_argument);
    EXPECT_THROW(findMinimumInGridND(f, point({0, 0, 0}), point({1, 1, 1}), counts({2000, 2000, 2000})),
                 std::length_error);
}

TEST(GridSearch, ObjectiveExceptionReachesTheCaller) {
    const Objective f = [](const Point& p) -> double {
        if (p[0] == 37) {
            throw std::domain_error("node 37");
        }
        return 0.0;
    };
    EXPECT_THROW(findMinimumInGridND(f, point({0}), point({1}), counts({100})), std::domain_error);
    EXPECT_THROW(findMinimumInGridND(Objective{}, point({0}), point({1}), counts({3})), std::bad_function_call);
}

TEST(MultiStart, OneCellIsOneRunFromTheCentreOfTheBox) {
    const Objective f = [](const Point& p) { return rosenbrock(p) + 0.1 * p[0]; };
    Array2D bounds(2, 2);
    bounds << -2, 1,  //
        0, 4;
    const Point centre = point({-0.5, 2});
    const Point size = 0.4 * point({3, 4});
    for (std::uint64_t iterations : {0, 1, 5, 40, 500}) {
        const auto [expected, value] = performOptimization(f, centre, prepareStartSimplex(centre, size), iterations);
        const Point best = findMinimumWithMultipleSimplex(f, bounds, counts({1, 1}), iterations);
        EXPECT_TRUE((best == expected).all()) << iterations;
    }
}

TEST(MultiStart, FindsTheGlobalMinimumWhereOneRunStopsInALocalOne) {
    // A tilted double well: the lower well is near x = -1, a local one near x = +1.
    const auto well = [](double x) { return std::pow(x * x - 1, 2) + 0.3 * x; };
    const Objective f = [&](const Point& p) { return well(p[0]) + std::pow(p[1] - 0.5, 2); };
    const Point reference =
        parsePoint(runPython("from scipy.optimize import minimize\n"
                             "f = lambda p: (p[0]**2 - 1)**2 + 0.3*p[0] + (p[1] - 0.5)**2\n"
                             "runs = [minimize(f, [x0, 0.0], method=\"Nelder-Mead\", options={\"xatol\": 1e-10, "
                             "\"fatol\": 1e-12, \"maxiter\": 100000})"
                             " for x0 in (-1.5, 1.5)]\n"
                             "r = min(runs, key=lambda r: r.fun)\n"
                             "print(repr(r.x[0]), repr(r.x[1]))\n"));
    ASSERT_EQ(reference.size(), 2);

    const Point start = point({1.5, 0.0});
    const Point single = performOptimization(f, start, prepareStartSimplex(start, point({0.1, 0.1})), 1000).first;
    EXPECT_GT(single[0], 0.5) << "a single run from the right should stay in the local well";

    Array2D bounds(2, 2);
    bounds << -2, 2,  //
        -1, 1;
    const Point best = findMinimumWithMultipleSimplex(f, bounds, counts({4, 2}), 1000);
    EXPECT_LT((best - reference).abs().maxCoeff(), 0.01) << best.transpose() << " vs " << reference.transpose();
}

TEST(MultiStart, EqualResultsPickTheFirstCell) {
    // Constant objective: every run stays at its start, the centre of its cell.
    Array2D bounds(2, 2);
    bounds << 0, 4,  //
        10, 13;
    const Point best = findMinimumWithMultipleSimplex([](const Point&) { return 1.0; }, bounds, counts({2, 3}), 50);
    EXPECT_TRUE((best == point({1, 10.5})).all()) << best.transpose();
}

TEST(MultiStartDeathTest, BoundsMustMatchTheCounts) {
    EXPECT_DEATH(findMinimumWithMultipleSimplex(square, Array2D::Zero(2, 2), counts({1}), 10), "");
}

}  // namespace
}  // namespace common::simplex
