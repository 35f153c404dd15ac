// Cost of one evaluation of the spline chain and of a DNA rig. Goals: a spline chain of 8
// control points and 20 bones in at most 2 µs, 100 bones in at most 5.5 times that; a DNA
// rig of 100 joints, 200 controls and 30 drivers in at most 56 µs per frame (0.56 µs per
// joint). Allocations per evaluation are reported.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include "common/math/rotation.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/dna_kit/definition.h"
#include "domain/scene/rig_node/library/dna_rig_impl.h"
#include "domain/scene/rig_node/library/ik_spline_impl.h"
#include "scenecore/support/allocation_counter.h"

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;
namespace kit = domain::scene::assets::dna_kit;

void IKSplineChain(benchmark::State& state) {
    const auto bones = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(-0.3f, 0.3f);
    std::vector<Vector3f> points;
    std::vector<Quaternionf> orientations;
    for (int k = 0; k < 8; ++k) {
        points.emplace_back(u(random), static_cast<float>(k), u(random));
        orientations.emplace_back(Eigen::AngleAxisf(u(random), Vector3f::UnitY()));
    }
    const std::vector<float> lengths(bones, 8.f / static_cast<float>(bones));
    std::vector<Vector3f> positions(bones);
    std::vector<Quaternionf> rotations(bones);
    domain::scene::rig_node::library::detail::ik_spline_impl(points, orientations, lengths, positions, rotations);
    const long before = test_support::allocationCount();
    for (auto _ : state) {
        domain::scene::rig_node::library::detail::ik_spline_impl(points, orientations, lengths, positions, rotations);
        benchmark::DoNotOptimize(rotations.data());
    }
    state.counters["allocations_per_call"] =
        static_cast<double>(test_support::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(IKSplineChain)->Arg(20)->Arg(100);

std::shared_ptr<domain::scene::assets::DnaAsset> stand_in(int joints, int controls, int drivers) {
    kit::Definition d;
    for (int j = 0; j < joints; ++j) d.joints.push_back("j" + std::to_string(j));
    for (int c = 0; c < controls; ++c) {
        d.rawControls.push_back("c" + std::to_string(c));
        d.guiControls.push_back("g" + std::to_string(c));
        d.guiToRaw.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c), -1.f, 1.f, 1.f, 0.f});
    }
    for (int k = 0; k < drivers; ++k) {
        for (const char* q : {".qx", ".qy", ".qz", ".qw"}) d.rawControls.push_back("j" + std::to_string(k) + q);
    }
    for (int j = 0; j < joints; ++j) {
        for (float v : {0.f, 1.f, 0.f, 10.f, 20.f, 30.f, 1.f, 1.f, 1.f}) d.neutralJointValues.push_back(v);
    }
    // Each joint's nine attributes read three controls.
    for (int j = 0; j < joints; ++j) {
        kit::LinearMap map;
        for (int c = 0; c < 3; ++c) map.inputs.push_back(static_cast<std::uint16_t>((3 * j + c) % controls));
        for (int a = 0; a < 9; ++a) map.outputs.push_back(static_cast<std::uint16_t>(9 * j + a));
        map.values.assign(27, 0.1f);
        d.jointGroups.push_back(map);
    }
    auto asset = std::make_shared<domain::scene::assets::DnaAsset>();
    asset->setDna(kit::write(d));
    return asset;
}

void DnaRigFrame(benchmark::State& state) {
    const auto asset = stand_in(100, 200, 30);
    const std::vector<float> controls(200, 0.3f);
    const std::vector<math::Rotation> drivers(30, math::Rotation(Vector3f(0.1f, 0.2f, 0.3f)));
    benchmark::DoNotOptimize(domain::scene::rig_node::library::evaluateDnaRig(*asset, controls, drivers));
    const long before = test_support::allocationCount();
    for (auto _ : state) {
        auto result = domain::scene::rig_node::library::evaluateDnaRig(*asset, controls, drivers);
        benchmark::DoNotOptimize(result.rotations.data());
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(test_support::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(DnaRigFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
