// Cost of one call of a node of the math families over varied inputs: one compiled node per
// type, evaluated over many frames of random values. Goal: at most 0.14 µs per call on one
// thread, so that several such nodes per bone stay inside the frame budget, and no allocation.

#include <random>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include "common/math/rotation.h"
#include "node_call_bench.h"

namespace {

using namespace domain::scene;

// The node with frames of random input values.
struct Bench : node_bench::NodeUnderTest {
    Bench(const char* name) : NodeUnderTest(name, {}) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        const auto v3 = [&] { return Eigen::Vector3f(value(random), value(random), value(random)); };
        for (auto& frame : frames) {
            for (auto& v : model::values<float>(frame)) v = 1.f + std::abs(value(random));
            for (auto& v : model::values<Eigen::Vector3f>(frame)) v = v3();
            for (auto& v : model::values<math::Rotation>(frame)) v = math::Rotation(v3());
            for (auto& v : model::values<Eigen::Quaternionf>(frame)) {
                v = Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
            }
            for (auto& v : model::values<Eigen::Matrix4f>(frame)) {
                v = Eigen::Matrix4f::Random() + 3.f * Eigen::Matrix4f::Identity();
            }
        }
    }
};

void BM_NodeCall(benchmark::State& state, const char* name) {
    Bench bench(name);
    node_bench::runNodeCalls(state, bench);
}

BENCHMARK_CAPTURE(BM_NodeCall, LookAtRotation, "LookAtRotation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, AxisTwist, "AxisTwist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, TransformsDifference, "TransformsDifference")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, TransformsDifferenceQuaternion, "TransformsDifferenceQuaternion")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, QuaternionToRotation, "QuaternionToRotation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, RotationToQuaternion, "RotationToQuaternion")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, InverseMatrix4f, "InverseMatrix4f")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, SpheresIntersectionSafe, "SpheresIntersectionSafe")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, ToDipoleCoordinates, "ToDipoleCoordinates")->Unit(benchmark::kMicrosecond);

}  // namespace
