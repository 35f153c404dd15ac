// The simplex searches on standard test functions; the grid searches at several thread counts.
#include <cmath>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include "common/optimizers/simplex.h"

namespace {

using namespace common::simplex;

bool smokeRun() {
    const char* smoke = std::getenv("VK_BENCH_SMOKE");
    return smoke != nullptr && std::string(smoke) == "1";
}

// Rastrigin: many regular local minima around the global one at the origin.
double rastrigin(const Point& p) {
    return 10.0 * double(p.size()) + (p.square() - 10.0 * (2.0 * M_PI * p).cos()).sum();
}

double rosenbrock(const Point& p) {
    double sum = 0;
    for (Eigen::Index i = 0; i + 1 < p.size(); ++i) {
        sum += 100.0 * std::pow(p[i + 1] - p[i] * p[i], 2) + std::pow(1.0 - p[i], 2);
    }
    return sum;
}

void BM_DownhillRosenbrock(benchmark::State& state) {
    const Eigen::Index n = state.range(0);
    const Point start = Point::Constant(n, -1.2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            performOptimization(rosenbrock, start, prepareStartSimplex(start, Point::Constant(n, 0.5)), 20000));
    }
}
BENCHMARK(BM_DownhillRosenbrock)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_GridSearch(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const int perDimension = smokeRun() ? 10 : 100;
    Counts counts = Counts::Constant(3, perDimension);
    const Point origin = Point::Constant(3, -5.12);
    const Point step = Point::Constant(3, 10.24 / (perDimension - 1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(findMinimumInGridND(rastrigin, origin, step, counts));
    }
    state.counters["nodes"] = double(counts.prod());
}
BENCHMARK(BM_GridSearch)->ArgName("threads")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_MultiStart(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const int perDimension = smokeRun() ? 3 : 12;
    Array2D bounds(2, 2);
    bounds << -5.12, 5.12,  //
        -5.12, 5.12;
    const Counts counts = Counts::Constant(2, perDimension);
    for (auto _ : state) {
        benchmark::DoNotOptimize(findMinimumWithMultipleSimplex(rastrigin, bounds, counts, 2000));
    }
    state.counters["runs"] = double(counts.prod());
}
BENCHMARK(BM_MultiStart)->ArgName("threads")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
