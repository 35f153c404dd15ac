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

const std::size_t kCount = 1024;

void BM_EulerToQuaternion(benchmark::State& state) {
    const auto angles = randomVectors(kCount, 3.0f, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(math::eulerAnglesToQuaternion(angles[i++ % kCount]));
    }
}
BENCHMARK(BM_EulerToQuaternion);

void BM_QuaternionToEuler(benchmark::State& state) {
    std::vector<Eigen::Quaternionf> quaternions;
    for (const auto& v : randomVectors(kCount, 3.0f, 2)) quaternions.push_back(math::eulerAnglesToQuaternion(v));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(math::quaternionToEulerAngles(quaternions[i++ % kCount]));
    }
}
BENCHMARK(BM_QuaternionToEuler);

void BM_QuaternionToEulerXYZ(benchmark::State& state) {
    std::vector<Eigen::Quaternionf> quaternions;
    for (const auto& v : randomVectors(kCount, 3.0f, 3)) quaternions.push_back(math::eulerAnglesToQuaternion(v));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(math::quaternionToEulerAnglesXYZ(quaternions[i++ % kCount]));
    }
}
BENCHMARK(BM_QuaternionToEulerXYZ);

void BM_RotationProduct(benchmark::State& state) {
    std::vector<math::Rotation> rotations;
    for (const auto& v : randomVectors(kCount, 3.0f, 4)) rotations.emplace_back(v);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& a = rotations[i % kCount];
        const auto& b = rotations[(i + 1) % kCount];
        benchmark::DoNotOptimize(a * b);
        ++i;
    }
}
BENCHMARK(BM_RotationProduct);

void BM_RotationInverse(benchmark::State& state) {
    std::vector<math::Rotation> rotations;
    for (const auto& v : randomVectors(kCount, 3.0f, 5)) rotations.emplace_back(v);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rotations[i++ % kCount].inverse());
    }
}
BENCHMARK(BM_RotationInverse);

void BM_RotationTimesVector(benchmark::State& state) {
    std::vector<math::Rotation> rotations;
    for (const auto& v : randomVectors(kCount, 3.0f, 6)) rotations.emplace_back(v);
    const Eigen::Vector3f point(0.3f, -1.0f, 2.0f);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rotations[i++ % kCount] * point);
    }
}
BENCHMARK(BM_RotationTimesVector);

// Closest-point searches over random segments and points; the batch shrinks for the smoke run.
void BM_BezierClosestPoint(benchmark::State& state) {
    const std::size_t count = smokeRun() ? 16 : kCount;
    const auto points = randomVectors(count * 5, 3.0f, 7);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = (i++ % count) * 5;
        benchmark::DoNotOptimize(math::simpleBezierClosestPointParam(points[k], points[k + 1], points[k + 2],
                                                                     points[k + 3], points[k + 4]));
    }
}
BENCHMARK(BM_BezierClosestPoint);

}  // namespace
