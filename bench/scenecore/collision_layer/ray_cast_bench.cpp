// Ray casts against a scene of 100 posed compound shapes: boxes, capsules, hulls and one large mesh.

#include <cmath>
#include <cstdlib>
#include <random>

#include <benchmark/benchmark.h>

#include "domain/scene/collision/layer/posed_shape.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// A wavy grid of 2 * n * n triangles over [-size, size]^2.
layer::ShapeRef terrain(int n, float size) {
    std::vector<Vector3f> vertices;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = size * (2.0f * i / n - 1.0f);
            const float z = size * (2.0f * j / n - 1.0f);
            vertices.emplace_back(x, 0.3f * std::sin(x) * std::cos(z), z);
        }
    std::vector<layer::Triangle> triangles;
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return layer::Shape::makeTriangleMesh(std::move(vertices), std::move(triangles));
}

struct World {
    std::vector<layer::PosedShape> posed;
    // World bounds of each posed shape, kept as a broad phase keeps them.
    std::vector<layer::Bounds> bounds;
    std::vector<layer::Ray> rays;
};

World makeWorld() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3f> cloud;
    for (int i = 0; i < 200; ++i) cloud.emplace_back(0.4f * unit(random), 0.6f * unit(random), 0.3f * unit(random));
    const layer::ShapeRef hull = layer::Shape::makeConvexHull(layer::buildConvexHull(cloud));
    const layer::ShapeRef box = layer::Shape::makeBox(Vector3f(0.3f, 0.2f, 0.5f), 0.05f);
    const layer::ShapeRef capsule = layer::Shape::makeCapsule(0.4f, 0.15f);
    World world;
    // 10^4 triangles in the full run.
    world.posed.push_back(layer::PosedShape::fromOrigin(
        layer::Shape::makeCompound({{terrain(smoke() ? 20 : 71, 30.0f), Vector3f::Zero(), Quaternionf::Identity()}}),
        Vector3f::Zero(), Quaternionf::Identity(), 0));
    for (int i = 1; i < 100; ++i) {
        const Quaternionf turn(
            Eigen::AngleAxisf(unit(random) * 3.0f, Vector3f(unit(random), unit(random), 1.0f).normalized()));
        auto compound = layer::Shape::makeCompound({
            {box, Vector3f(0, 0.5f, 0), Quaternionf::Identity()},
            {capsule, Vector3f(0.6f, 0.5f, 0), turn},
            {hull, Vector3f(-0.6f, 0.6f, 0.2f), Quaternionf::Identity()},
        });
        world.posed.push_back(layer::PosedShape::fromOrigin(std::move(compound),
                                                            Vector3f(25.0f * unit(random), 1.0f, 25.0f * unit(random)),
                                                            turn, static_cast<layer::BodyId>(i)));
    }
    for (const auto& posed : world.posed) world.bounds.push_back(posed.worldBounds());
    for (int i = 0; i < 1024; ++i) {
        const Vector3f origin(25.0f * unit(random), 5.0f, 25.0f * unit(random));
        const Vector3f target(25.0f * unit(random), -1.0f, 25.0f * unit(random));
        world.rays.push_back({origin, target - origin});
    }
    return world;
}

void BM_RayCastClosestHit(benchmark::State& state) {
    static const World world = makeWorld();
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const layer::Ray& ray = world.rays[next++ % world.rays.size()];
        float best = 1.0f;
        for (std::size_t k = 0; k < world.posed.size(); ++k) {
            const layer::PosedShape& posed = world.posed[k];
            const layer::Bounds& b = world.bounds[k];
            Vector3f lo = ray.origin.cwiseMin(ray.origin + best * ray.direction);
            Vector3f hi = ray.origin.cwiseMax(ray.origin + best * ray.direction);
            if ((hi.array() < b.min.array()).any() || (lo.array() > b.max.array()).any()) continue;
            if (const auto hit = posed.castRay(ray, {}, best)) best = hit->fraction;
        }
        hits += best < 1.0f;
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCastClosestHit);

}  // namespace
