// Body pair query over ragdolls of 20 box bodies standing on the floor, each body joined to its parent.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/collision/collision.h"
#include "domain/scene/collision/shape_storage_builder.h"
#include "scenecore/collision_scene/collision_scene_builder.h"

namespace {

using namespace collision_scene_test;
namespace collision = domain::scene::collision;

struct Segment {
    int parent;
    Eigen::Vector3f centre;
    Eigen::Vector3f size;
};

// A standing figure about 1.8 units tall: feet sink 0.01 into the floor, neighbours overlap a little.
const std::vector<Segment>& ragdoll() {
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> s;
        s.push_back({-1, {0.f, 1.0f, 0.f}, {0.35f, 0.2f, 0.2f}});                                           // 0 pelvis
        for (int i = 0; i < 3; ++i) s.push_back({i, {0.f, 1.17f + 0.15f * i, 0.f}, {0.35f, 0.17f, 0.2f}});  // 1-3 spine
        s.push_back({3, {0.f, 1.55f, 0.f}, {0.1f, 0.12f, 0.1f}});                                           // 4 neck
        s.push_back({4, {0.f, 1.7f, 0.f}, {0.2f, 0.22f, 0.22f}});                                           // 5 head
        for (int side : {-1, 1}) {
            const float x = 0.1f * side;
            const int hip = static_cast<int>(s.size());
            s.push_back({0, {x, 0.7f, 0.f}, {0.14f, 0.45f, 0.14f}});          // thigh
            s.push_back({hip, {x, 0.28f, 0.f}, {0.12f, 0.42f, 0.12f}});       // shin
            s.push_back({hip + 1, {x, 0.04f, 0.05f}, {0.1f, 0.1f, 0.22f}});   // foot
            s.push_back({hip + 2, {x, 0.03f, 0.19f}, {0.1f, 0.08f, 0.08f}});  // toes
            const int shoulder = static_cast<int>(s.size());
            s.push_back({3, {0.26f * side, 1.42f, 0.f}, {0.18f, 0.1f, 0.1f}});              // upper arm
            s.push_back({shoulder, {0.42f * side, 1.42f, 0.f}, {0.17f, 0.08f, 0.08f}});     // forearm
            s.push_back({shoulder + 1, {0.56f * side, 1.42f, 0.f}, {0.12f, 0.06f, 0.1f}});  // hand
        }
        return s;
    }();
    return segments;
}

struct RagdollScene {
    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames{1};
    domain::scene::assets::AssetsManager assets;
    collision::CollisionShapeStorage storage;

    explicit RagdollScene(int figures) {
        SceneBuilder b(topology, statics, frames);
        for (int f = 0; f < figures; ++f) {
            const Eigen::Vector3f offset(1.5f * static_cast<float>(f), 0.f, 0.f);
            std::vector<BehaviourId> bodies;
            for (const Segment& segment : ragdoll()) {
                const ObjectId object = b.addPlaced("segment", segment.centre + offset, model::Data::Mode::Static);
                b.addBox(object, segment.size);
                bodies.push_back(b.addRigidBody(object));
                b.addAttractionPoint(bodies.back());
                if (segment.parent >= 0)
                    b.addConnection(bodies[static_cast<std::size_t>(segment.parent)], bodies.back());
            }
        }
        storage = collision::getCollisionShapeStorage(topology, statics, frames.at(0), assets, 0.05f);
    }
};

int figures(benchmark::State& state) {
    return std::getenv("VK_BENCH_SMOKE") ? 1 : static_cast<int>(state.range(0));
}

// Participants, posing and the query, as the viewport's penetration drawing runs them.
void BM_BodyPairsWithAll(benchmark::State& state) {
    const RagdollScene scene(figures(state));
    std::size_t manifolds = 0;
    for (auto _ : state) {
        const collision::CollisionParticipants participants({}, scene.storage, scene.topology, scene.statics);
        const auto posed =
            collision::poseParticipants(scene.storage, participants, scene.topology, scene.statics, scene.frames[0]);
        const auto result =
            collision::getBodiesCollisionWithAll(scene.topology, posed, participants, scene.storage.scale);
        manifolds = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["bodies"] = static_cast<double>(scene.storage.shapes.size());
    state.counters["manifolds"] = static_cast<double>(manifolds);
}
BENCHMARK(BM_BodyPairsWithAll)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The query alone over shapes posed once.
void BM_BodyPairsQueryOnly(benchmark::State& state) {
    const RagdollScene scene(figures(state));
    const collision::CollisionParticipants participants({}, scene.storage, scene.topology, scene.statics);
    const auto posed =
        collision::poseParticipants(scene.storage, participants, scene.topology, scene.statics, scene.frames[0]);
    for (auto _ : state) {
        auto result = collision::getBodiesCollisionWithAll(scene.topology, posed, participants, scene.storage.scale);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_BodyPairsQueryOnly)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
