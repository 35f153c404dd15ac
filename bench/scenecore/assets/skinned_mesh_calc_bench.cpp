// Linear blend skinning of one frame of a 50,000-triangle mesh (a grid of 158 x 158 quads:
// 49,928 triangles over 25,281 positions), four influences per position over 64 joints, on
// one thread. Goal: at most 1.8 ms per frame (three times faster than 5.5 ms).

#include <cstddef>
#include <random>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include "common/geometry_attributes.h"
#include "domain/scene/assets/skinned_mesh_calc.h"

namespace {

namespace geometry = common::geometry;

void SkinnedMeshCalc(benchmark::State& state) {
    const std::size_t quads = 158;
    const std::size_t joints = 64;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> joint(0, static_cast<int>(joints) - 1);
    std::uniform_real_distribution<float> angle(-0.5f, 0.5f);

    geometry::Vector4fList positions;
    std::vector<std::vector<geometry::VertexWeight>> weights;
    for (std::size_t y = 0; y <= quads; ++y) {
        for (std::size_t x = 0; x <= quads; ++x) {
            positions.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.f, 1.f);
            weights.push_back(
                {{joint(random), 0.4f}, {joint(random), 0.3f}, {joint(random), 0.2f}, {joint(random), 0.1f}});
        }
    }
    geometry::Matrix4fList inverseBind;
    geometry::Matrix4fList globals;
    for (std::size_t j = 0; j < joints; ++j) {
        Eigen::Affine3f bind(Eigen::Translation3f(static_cast<float>(j), 0.f, 0.f));
        inverseBind.push_back(bind.inverse().matrix());
        Eigen::Affine3f global = bind * Eigen::AngleAxisf(angle(random), Eigen::Vector3f::UnitZ());
        globals.push_back(global.matrix());
    }
    const Eigen::Matrix4f bindShape = Eigen::Matrix4f::Identity();

    for (auto _ : state) {
        auto posed =
            domain::scene::assets::skinned_mesh_calc::calc(positions, weights, inverseBind, bindShape, globals);
        benchmark::DoNotOptimize(posed.data());
        benchmark::ClobberMemory();
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["triangles"] = static_cast<double>(quads * quads * 2);
}
BENCHMARK(SkinnedMeshCalc)->Unit(benchmark::kMillisecond);

}  // namespace
