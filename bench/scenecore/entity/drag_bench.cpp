#include <cstdlib>

#include <benchmark/benchmark.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/entity_access/execute.h"
#include "domain/scene/session/entity_access/strategy.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace domain::scene::session::entity_access;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// An interactive drag of one object: activate, a hundred updates over every frame, commit.
// Full size: a thousand objects over a thousand frames; small in the smoke run.
void BM_InteractiveDrag(benchmark::State& state) {
    const int objects = smoke() ? 20 : 1000;
    const unsigned long frames = smoke() ? 20 : 1000;
    const int updates = smoke() ? 5 : 100;
    domain::scene::Scene scene;
    const auto ids = scene_test::buildScene(scene, objects, frames);
    const domain::scene::Entity3d_id dragged = ids[ids.size() / 2];
    std::vector<unsigned long> all(frames);
    for (unsigned long f = 0; f < frames; ++f) all[f] = f;
    const auto moveBy = [&](float offset) {
        Operation op;
        op.forFrames(all).updateFor(scene.getModelProcessor()).withExecution(ExecutionPolicy::Parallel);
        op.withUpdate([dragged, offset](UpdateContext& context) {
            auto editor = context.entityEditor();
            auto p = std::get<Eigen::Vector3f>(editor.getValue(dragged, EntityDataType::Position));
            editor.setData(dragged, EntityDataType::Position, Eigen::Vector3f(p + Eigen::Vector3f(offset, 0, 0)));
        });
        return op;
    };
    for (auto _ : state) {
        Strategy strategy(scene, "Manipulator");
        strategy.activate();
        for (int i = 1; i <= updates; ++i) strategy.update(moveBy(0.01f * static_cast<float>(i)));
        strategy.commit(moveBy(0.01f * static_cast<float>(updates)));
    }
    state.counters["updates"] = updates;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_InteractiveDrag)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same drag with every object on one layer (keys at the first and last frame, a LINEAR
// interval) and fixFrameInterpolation on change. Argument: the frame action, 2 do nothing
// (the reference), 1 fixing, 0 auto key. Compare the three times of one run.
void BM_InteractiveDragWithFrameAction(benchmark::State& state) {
    const int objects = smoke() ? 20 : 1000;
    const unsigned long frames = smoke() ? 20 : 1000;
    const int updates = smoke() ? 5 : 100;
    domain::scene::Scene scene;
    const auto ids = scene_test::buildScene(scene, objects, frames);
    scene.inSession("layer", [&](scene_test::Session& s) {
        auto& tree = s.takeLayers(true);
        auto& layer = tree.layers.layerById.begin()->second;
        const Guid layerId = layer.header.id;
        layer.sections.at(0).interval.interpolation = domain::GeneralInterpolatorType::LINEAR;
        for (const auto& id : ids) tree.layers.insertObjId(id, layerId);
    });
    scene.state.frameActionOnChange = static_cast<domain::scene::State::FrameActionOnChange>(state.range(0));
    const domain::scene::Entity3d_id dragged = ids[ids.size() / 2];
    std::vector<unsigned long> all(frames);
    for (unsigned long f = 0; f < frames; ++f) all[f] = f;
    const auto moveBy = [&](float offset) {
        Operation op;
        op.forFrames(all).updateFor(scene.getModelProcessor()).withExecution(ExecutionPolicy::Parallel);
        op.withActionBeforeChange(prepareToFixFrameInterpolation).withActionOnChange(fixFrameInterpolation);
        op.withUpdate([dragged, offset](UpdateContext& context) {
            auto editor = context.entityEditor();
            auto p = std::get<Eigen::Vector3f>(editor.getValue(dragged, EntityDataType::Position));
            editor.setData(dragged, EntityDataType::Position, Eigen::Vector3f(p + Eigen::Vector3f(offset, 0, 0)));
        });
        return op;
    };
    for (auto _ : state) {
        Strategy strategy(scene, "Manipulator");
        strategy.activate();
        for (int i = 1; i <= updates; ++i) strategy.update(moveBy(0.01f * static_cast<float>(i)));
        strategy.commit(moveBy(0.01f * static_cast<float>(updates)));
    }
    state.counters["updates"] = updates;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_InteractiveDragWithFrameAction)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
