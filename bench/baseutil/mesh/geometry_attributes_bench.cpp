// optimizeGeometry on a synthetic skinned mesh with blend shapes, at several thread counts, against
// a plain single-threaded merge keyed by std::map.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include "common/geometry_attributes.h"

namespace {

using namespace common::geometry;

constexpr int kTargets = 20;
constexpr int kJoints = 64;

bool smokeRun() {
    const char* smoke = std::getenv("VK_BENCH_SMOKE");
    return smoke != nullptr && std::string(smoke) == "1";
}

struct Scene {
    Mesh mesh;
    MeshSkin skin;
    MeshBlendshape blendshape;
};

// A grid of quads split into triangles, laid out as an importer leaves it: every grid point twice
// in the positions and normals (one copy per triangle parity, as after splitting at seams) and one
// uv per corner. The duplicates are exact, so the grid compacts to one element per point. Each
// point has four joints with weights that vary over the grid; each target moves a band of rows.
Scene makeScene(int columns, int rows) {
    Scene scene;
    const int points = (columns + 1) * (rows + 1);
    const auto point = [&](int x, int y) { return y * (columns + 1) + x; };
    Mesh& mesh = scene.mesh;
    mesh.vertices_in_polygon = 3;
    mesh.positions.resize(2 * points);
    mesh.normals.resize(2 * points);
    scene.skin.vertices_weights.resize(2 * points);
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            const float fx = float(x) / columns, fy = float(y) / rows;
            const Eigen::Vector4f position(fx, fy, 0.1f * std::sin(6 * fx) * std::cos(4 * fy), 1);
            const Eigen::Vector4f normal =
                Eigen::Vector4f(-0.6f * std::cos(6 * fx), 0.4f * std::sin(4 * fy), 1, 0).normalized();
            const int joint = (y * 8 / (rows + 1)) * 8 + x * 8 / (columns + 1);
            const float w = 0.1f + 0.3f * fx;
            std::vector<VertexWeight> weights{{joint, 1 - 3 * w / 2},
                                              {(joint + 1) % kJoints, w / 2},
                                              {(joint + 8) % kJoints, w / 2},
                                              {(joint + 9) % kJoints, w / 2}};
            for (int copy = 0; copy < 2; ++copy) {
                const int i = copy * points + point(x, y);
                mesh.positions[i] = position;
                mesh.normals[i] = normal;
                scene.skin.vertices_weights[i] = weights;
            }
        }
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int copy = ((x + y) % 2) * points;
            const int corners[6] = {point(x, y), point(x + 1, y),     point(x + 1, y + 1),
                                    point(x, y), point(x + 1, y + 1), point(x, y + 1)};
            for (int c = 0; c < 6; ++c) {
                const int uv = int(mesh.uvs.size());
                const Eigen::Vector2f& p = mesh.positions[corners[c]].head<2>();
                mesh.uvs.push_back(p);
                mesh.vertices.push_back({copy + corners[c], copy + corners[c], uv});
            }
        }
    }
    scene.skin.inverse_bind_matrices.assign(kJoints, Eigen::Matrix4f::Identity());

    scene.blendshape.resize(kTargets / 2);
    for (int t = 0; t < kTargets; ++t) {
        MeshShape shape{mesh.positions, mesh.normals, "target " + std::to_string(t), 1.0f};
        const int firstRow = t * rows / kTargets;
        const int lastRow = firstRow + rows / 8;
        for (int copy = 0; copy < 2; ++copy) {
            for (int y = firstRow; y <= std::min(lastRow, rows); ++y) {
                for (int x = 0; x <= columns; ++x) {
                    const int i = copy * points + point(x, y);
                    shape.vertices[i].z() += 0.01f * float(t + 1);
                    shape.normals[i] = (shape.normals[i] + Eigen::Vector4f(0, 0.1f, 0, 0)).normalized();
                }
            }
        }
        scene.blendshape[t / 2].push_back(std::move(shape));
    }
    return scene;
}

// Grid size for about a million corners (six per quad), or about twenty thousand in smoke runs.
const Scene& sourceScene() {
    static const Scene scene = smokeRun() ? makeScene(70, 48) : makeScene(500, 333);
    return scene;
}

// --- The baseline: the same merge written plainly, one thread, std::map keys ---------------------

template <typename List, int Size>
std::vector<std::int32_t> mapClasses(const List& values, const std::vector<const List*>& targets,
                                     std::vector<std::int32_t> classes) {
    using Key = std::pair<std::int32_t, std::array<float, Size>>;
    const auto key = [](std::int32_t c, const auto& v) {
        Key k{c, {}};
        for (int d = 0; d < Size; ++d) {
            k.second[d] = v[d];
        }
        return k;
    };
    std::int32_t next = 0;
    std::map<Key, std::int32_t> ids;
    for (std::size_t i = 0; i < values.size(); ++i) {
        classes[i] = ids.try_emplace(key(classes[i], values[i]), next).first->second;
        next = std::max<std::int32_t>(next, classes[i] + 1);
    }
    for (const List* target : targets) {
        ids.clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if ((*target)[i] != values[i]) {
                const auto [it, inserted] = ids.try_emplace(key(classes[i], (*target)[i]), next);
                next += inserted ? 1 : 0;
                classes[i] = it->second;
            }
        }
    }
    return classes;
}

struct PlainRemap {
    std::vector<std::int32_t> newIndices;
    std::vector<std::int32_t> oldIndices;
};

PlainRemap plainRenumber(const std::vector<Vertex>& corners, std::int32_t Vertex::*member,
                         const std::vector<std::int32_t>& classes) {
    PlainRemap remap;
    std::map<std::int32_t, std::int32_t> firstNew;
    for (const Vertex& corner : corners) {
        const auto [it, inserted] =
            firstNew.try_emplace(classes[corner.*member], std::int32_t(remap.oldIndices.size()));
        if (inserted) {
            remap.oldIndices.push_back(corner.*member);
        }
        remap.newIndices.push_back(it->second);
    }
    return remap;
}

template <typename List>
void plainApply(List& values, const PlainRemap& remap) {
    List result;
    result.reserve(remap.oldIndices.size());
    for (std::int32_t old : remap.oldIndices) {
        result.push_back(std::move(values[old]));
    }
    values = std::move(result);
}

void plainOptimize(Scene& scene) {
    Mesh& mesh = scene.mesh;
    std::vector<const Vector4fList*> targetPositions, targetNormals;
    for (auto& channel : scene.blendshape) {
        for (auto& shape : channel) {
            targetPositions.push_back(&shape.vertices);
            targetNormals.push_back(&shape.normals);
        }
    }
    std::map<std::vector<std::pair<std::int32_t, float>>, std::int32_t> skinIds;
    std::vector<std::int32_t> skinKeys;
    for (const auto& weights : scene.skin.vertices_weights) {
        std::vector<std::pair<std::int32_t, float>> key;
        for (const VertexWeight& w : weights) {
            key.emplace_back(w.index, w.weight);
        }
        std::sort(key.begin(), key.end());
        skinKeys.push_back(skinIds.try_emplace(std::move(key), std::int32_t(skinIds.size())).first->second);
    }
    const auto positions =
        plainRenumber(mesh.vertices, &Vertex::vertex_index,
                      mapClasses<Vector4fList, 4>(mesh.positions, targetPositions, std::move(skinKeys)));
    const auto normals = plainRenumber(
        mesh.vertices, &Vertex::normal_index,
        mapClasses<Vector4fList, 4>(mesh.normals, targetNormals, std::vector<std::int32_t>(mesh.normals.size())));
    const auto uvs =
        plainRenumber(mesh.vertices, &Vertex::uv_index,
                      mapClasses<Vector2fList, 2>(mesh.uvs, {}, std::vector<std::int32_t>(mesh.uvs.size())));
    for (auto& channel : scene.blendshape) {
        for (auto& shape : channel) {
            plainApply(shape.vertices, positions);
            plainApply(shape.normals, normals);
        }
    }
    plainApply(mesh.positions, positions);
    plainApply(mesh.normals, normals);
    plainApply(mesh.uvs, uvs);
    plainApply(scene.skin.vertices_weights, positions);
    for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
        mesh.vertices[k] = {positions.newIndices[k], normals.newIndices[k], uvs.newIndices[k]};
    }
}

// --- Benchmarks -----------------------------------------------------------------------------------

template <typename Run>
void timeRuns(benchmark::State& state, const Run& run) {
    const Scene& source = sourceScene();
    for (auto _ : state) {
        Scene scene = source;
        const auto start = std::chrono::steady_clock::now();
        run(scene);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        benchmark::DoNotOptimize(scene.mesh.vertices.data());
    }
    state.counters["corners"] = double(source.mesh.vertices.size());
    state.counters["targets"] = kTargets;
}

void BM_OptimizeGeometry(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    timeRuns(state, [](Scene& scene) { optimizeGeometry(scene.mesh, &scene.skin, {&scene.blendshape}); });
}

void BM_PlainMapMerge(benchmark::State& state) {
    // Both must compute the same mesh, or the comparison means nothing.
    Scene expected = sourceScene();
    optimizeGeometry(expected.mesh, &expected.skin, {&expected.blendshape});
    Scene plain = sourceScene();
    plainOptimize(plain);
    if (!(plain.mesh == expected.mesh && plain.skin == expected.skin && plain.blendshape == expected.blendshape)) {
        state.SkipWithError("the plain merge disagrees with optimizeGeometry");
        return;
    }
    timeRuns(state, plainOptimize);
}

const int kIterations = smokeRun() ? 1 : 5;

BENCHMARK(BM_OptimizeGeometry)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMapMerge)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace
