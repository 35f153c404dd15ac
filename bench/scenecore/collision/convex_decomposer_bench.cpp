#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "domain/scene/collision/decomposition/convex_decomposer.h"
#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "scenecore/collision/test_meshes.h"

namespace {

using namespace domain::scene::collision::decomposition;

bool smoke() {
    const char* value = std::getenv("VK_BENCH_SMOKE");
    return value != nullptr && std::string(value) == "1";
}

// Decomposes a torus of 10^4 triangles; arguments: resolution, worker threads.
void BM_DecomposeTorus(benchmark::State& state) {
    const bool small = smoke();
    const vk_test::IndexedMesh mesh = small ? vk_test::torus(1.0, 0.35, 20, 10) : vk_test::torus(1.0, 0.35, 100, 50);
    const TriangleSoup soup = TriangleSoup::fromArrays(mesh.xyz, mesh.indices);
    DecompositionSettings settings;
    settings.resolution = small ? 100'000u : static_cast<std::uint32_t>(state.range(0));
    settings.max_threads = static_cast<std::uint32_t>(state.range(1));
    const ConvexDecomposer decomposer(settings);
    std::size_t hulls = 0;
    for (auto _ : state) {
        hulls = decomposer.run(soup).size();
        benchmark::DoNotOptimize(hulls);
    }
    state.counters["hulls"] = static_cast<double>(hulls);
    state.counters["triangles"] = static_cast<double>(mesh.triangleCount());
}
BENCHMARK(BM_DecomposeTorus)
    ->ArgsProduct({{100'000, 1'000'000}, {1, 16}})
    ->ArgNames({"resolution", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
