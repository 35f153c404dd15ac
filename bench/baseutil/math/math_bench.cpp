#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/math/euler_angles.h"
#include "common/math/geometry/projections.h"
#include "common/math/rotation.h"

namespace {

bool smokeRun() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

std::vector<Eigen::Vector3f> randomVectors(std::size_t count, float range, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> value(-range, range);
    std::vector<Eigen::Vector3f> result(count);
    for (auto& v : result) v = Eigen::Vector3f(value(engine), value(engine), value(engine));
    return result;
}

constexpr std::size_t kCount = 1024;

// Runs op on inputs made from random angles, cycling through them so the branch predictor
// and the caches see a realistic spread of values.
template <typename Make, typename Op>
void cycle(benchmark::State& state, Make make, Op op) {
    std::vector<decltype(make(Eigen::Vector3f()))> inputs;
    for (const auto& v : randomVectors(kCount, 3.0f, 1)) inputs.push_back(make(v));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(inputs[i % kCount], inputs[(i + 1) % kCount]));
        ++i;
    }
}

const auto kAngles = [](const Eigen::Vector3f& v) { return v; };
const auto kQuaternion = [](const Eigen::Vector3f& v) { return math::eulerAnglesToQuaternion(v); };
const auto kRotation = [](const Eigen::Vector3f& v) { return math::Rotation(v); };

void BM_EulerToQuaternion(benchmark::State& state) {
    cycle(state, kAngles, [](const auto& a, const auto&) { return math::eulerAnglesToQuaternion(a); });
}
BENCHMARK(BM_EulerToQuaternion);

void BM_QuaternionToEuler(benchmark::State& state) {
    cycle(state, kQuaternion, [](const auto& q, const auto&) { return math::quaternionToEulerAngles(q); });
}
BENCHMARK(BM_QuaternionToEuler);

void BM_QuaternionToEulerXYZ(benchmark::State& state) {
    cycle(state, kQuaternion, [](const auto& q, const auto&) { return math::quaternionToEulerAnglesXYZ(q); });
}
BENCHMARK(BM_QuaternionToEulerXYZ);

void BM_RotationProduct(benchmark::State& state) {
    cycle(state, kRotation, [](const auto& a, const auto& b) { return a * b; });
}
BENCHMARK(BM_RotationProduct);

void BM_RotationInverse(benchmark::State& state) {
    cycle(state, kRotation, [](const auto& r, const auto&) { return r.inverse(); });
}
BENCHMARK(BM_RotationInverse);

void BM_RotationTimesVector(benchmark::State& state) {
    cycle(state, kRotation, [](const auto& r, const auto&) { return r * Eigen::Vector3f(0.3f, -1.0f, 2.0f); });
}
BENCHMARK(BM_RotationTimesVector);

// Quaternion products for comparison: what hot loops should compose in.
void BM_QuaternionProduct(benchmark::State& state) {
    cycle(state, kQuaternion, [](const auto& a, const auto& b) { return Eigen::Quaternionf(a * b); });
}
BENCHMARK(BM_QuaternionProduct);

// Closest-point searches over random segments and points; the batch shrinks for the smoke run.
void BM_BezierClosestPoint(benchmark::State& state) {
    const std::size_t count = smokeRun() ? 16 : kCount;
    const auto points = randomVectors(count * 5, 3.0f, 7);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = (i++ % count) * 5;
        benchmark::DoNotOptimize(
            math::simpleBezierClosestPointParam(points[k], points[k + 1], points[k + 2], points[k + 3], points[k + 4]));
    }
}
BENCHMARK(BM_BezierClosestPoint);

}  // namespace
