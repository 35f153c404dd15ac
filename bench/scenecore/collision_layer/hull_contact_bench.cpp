// Hull building from point clouds, and contacts of shapes against boxes and a mesh.

#include <cstdlib>
#include <random>

#include <benchmark/benchmark.h>

#include "domain/scene/collision/layer/face_clipping.h"
#include "domain/scene/collision/layer/posed_shape.h"

namespace layer = domain::scene::collision::layer;
using Eigen::Quaternionf;
using Eigen::Vector3f;

namespace {

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

std::vector<Vector3f> ellipsoidCloud(int count) {
    std::mt19937 random(9);
    std::normal_distribution<float> normal;
    std::vector<Vector3f> points;
    for (int i = 0; i < count; ++i)
        points.push_back(Vector3f(normal(random), normal(random), normal(random))
                             .normalized()
                             .cwiseProduct(Vector3f(0.3f, 0.5f, 0.2f)));
    return points;
}

void BM_BuildHull(benchmark::State& state) {
    const auto points = ellipsoidCloud(smoke() ? 500 : static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(layer::buildConvexHull(points));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_BuildHull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class Count : public layer::CollideCollector {
public:
    void addHit(const layer::CollideResult& result) override {
        layer::ContactPoints points;
        layer::clipFaces(result.contact_on_1, result.contact_on_2, result.penetration_axis, 0.021f, result.face_1,
                         result.face_2, points);
        hits += points.on_1.size();
    }
    std::size_t hits = 0;
};

void BM_ContactHullOnBox(benchmark::State& state) {
    const auto hull = layer::Shape::makeConvexHull(layer::buildConvexHull(ellipsoidCloud(400)));
    const auto box = layer::PosedShape::fromOrigin(layer::Shape::makeBox(Vector3f(1, 0.2f, 1), 0.05f), Vector3f::Zero(),
                                                   Quaternionf::Identity(), 0);
    layer::CollideSettings settings;
    settings.collect_faces = true;
    Count count;
    const Quaternionf tilt(Eigen::AngleAxisf(0.3f, Vector3f(1, 0, 1).normalized()));
    for (auto _ : state) box.collideShape(*hull, Vector3f::Ones(), Vector3f(0.1f, 0.6f, 0.0f), tilt, settings, count);
    benchmark::DoNotOptimize(count.hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactHullOnBox);

void BM_ContactSphereOnMesh(benchmark::State& state) {
    std::vector<Vector3f> vertices;
    std::vector<layer::Triangle> triangles;
    const int n = 100;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) vertices.emplace_back(0.1f * (i - n / 2), 0.0f, 0.1f * (j - n / 2));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto at = [&](int a, int b) { return static_cast<std::uint32_t>(a * (n + 1) + b); };
            triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    const auto mesh = layer::PosedShape::fromOrigin(layer::Shape::makeTriangleMesh(vertices, triangles),
                                                    Vector3f::Zero(), Quaternionf::Identity(), 0);
    const auto sphere = layer::Shape::makeSphere(0.25f);
    layer::CollideSettings settings;
    Count count;
    for (auto _ : state)
        mesh.collideShape(*sphere, Vector3f::Ones(), Vector3f(0.03f, 0.2f, 0.07f), Quaternionf::Identity(), settings,
                          count);
    benchmark::DoNotOptimize(count.hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactSphereOnMesh);

}  // namespace
