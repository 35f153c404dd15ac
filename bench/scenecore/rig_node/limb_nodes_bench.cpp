// Cost of one call of a limb, neck, corrective or matrix node over varied inputs: one compiled
// node per type, evaluated over many frames of random values. Goals: at most 0.5 µs per call
// on one thread (a fifth of the per-bone budget), at most 0.14 µs for the one-formula nodes,
// and no allocation.

#include <random>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include "common/math/rotation.h"
#include "node_call_bench.h"

namespace {

using namespace domain::scene;

// A rigid transform: a random rotation and a translation.
Eigen::Matrix4f rigid(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-1.f, 1.f);
    const Eigen::Quaternionf q =
        Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
    Eigen::Matrix4f m = Eigen::Matrix4f::Identity();
    m.topLeftCorner<3, 3>() = q.toRotationMatrix();
    m.topRightCorner<3, 1>() = Eigen::Vector3f(value(random), value(random), value(random));
    return m;
}

// The node with frames of random input values.
struct Bench : node_bench::NodeUnderTest {
    Bench(const char* name, node_bench::ArraySizes sizes) : NodeUnderTest(name, std::move(sizes)) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        std::uniform_real_distribution<float> unit(0.05f, 0.95f);
        const auto v3 = [&] { return Eigen::Vector3f(value(random), value(random), value(random)); };
        for (auto& frame : frames) {
            for (auto& v : model::values<int>(frame)) v = 1;
            for (auto& v : model::values<bool>(frame)) v = (random() & 1) != 0;
            for (auto& v : model::values<float>(frame)) v = unit(random);
            for (auto& v : model::values<Eigen::Vector3f>(frame)) v = v3();
            for (auto& v : model::values<math::Rotation>(frame)) v = math::Rotation(v3());
            for (auto& v : model::values<Eigen::Quaternionf>(frame)) {
                v = Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
            }
            for (auto& v : model::values<Eigen::Matrix4f>(frame)) v = rigid(random);
        }
    }
};

void BM_NodeCall(benchmark::State& state, const char* name, node_bench::ArraySizes sizes) {
    Bench bench(name, std::move(sizes));
    node_bench::runNodeCalls(state, bench);
}

BENCHMARK_CAPTURE(BM_NodeCall, NodeControllersByDirection, "NodeControllersByDirection", {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, FromDirectionControllerGlobalPosition, "FromDirectionControllerGlobalPosition", {})
    ->Unit(benchmark::kMicrosecond);
// Six points: five segments, five additional points and offsets, four interior points.
BENCHMARK_CAPTURE(BM_NodeCall, ChainDirectionByPoints, "ChainDirectionByPoints", {6, 5, 5, 4})
    ->Unit(benchmark::kMicrosecond);
// Five joints: five offsets, rotations and parameters in, five positions and rotations out.
BENCHMARK_CAPTURE(BM_NodeCall, IKNeck, "IKNeck", {5, 5, 5, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, CorrectJointsExt, "CorrectJointsExt", {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, CorrectJointsFinger2, "CorrectJointsFinger2", {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, Transform3dMatrices, "Transform3dMatrices", {})->Unit(benchmark::kMicrosecond);

}  // namespace
