#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "domain/scene/command_manager.h"
#include "logger/scoped_logger.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace scene_test;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// The full size: a thousand objects over a thousand frames; small in the smoke run.
const int objects = smoke() ? 50 : 1000;
const std::uint64_t frames = smoke() ? 50 : 1000;

// A scene of objects objects, each with an animated position, over frames frames.
std::unique_ptr<Scene> makeScene(int objects, std::uint64_t frames) {
    logging::ScopedLogger::enabled = false;
    auto scene = std::make_unique<Scene>();
    scene->inSession("Setup", [&](Session& s) {
        setFrames(s, frames);
        for (int i = 0; i < objects; ++i) addObject(s, "Object" + std::to_string(i));
    });
    scene->getCommandManager().fullClear();
    return scene;
}

// One session changing one animated value, with everything the pipeline does around it:
// the roots snapshot of every frame, the interpolation, the event and the command.
void BM_SessionChangingOneValue(benchmark::State& state) {
    auto scene = makeScene(objects, frames);
    float value = 0;
    for (auto _ : state) {
        scene->inSession("Move", [&](Session& s) {
            std::get<kVector3>(s.takeAnimation(true)[frames / 2])[objects / 2].x() = ++value;
        });
        // Each command holds a snapshot of every frame's roots; keep the history short.
        state.PauseTiming();
        scene->getCommandManager().fullClear();
        state.ResumeTiming();
    }
    state.counters["values"] = double(objects) * double(frames);
}
BENCHMARK(BM_SessionChangingOneValue)->Unit(benchmark::kMillisecond);

void BM_UndoRedoOfThatSession(benchmark::State& state) {
    auto scene = makeScene(objects, frames);
    scene->inSession("Move", [&](Session& s) { std::get<kVector3>(s.takeAnimation(true)[frames / 2])[0].x() = 1; });
    auto& manager = scene->getCommandManager();
    for (auto _ : state) {
        manager.undo();
        manager.redo();
    }
}
BENCHMARK(BM_UndoRedoOfThatSession)->Unit(benchmark::kMillisecond);

// The same session over a frame interval of one frame: the cost that does not grow with
// the animation.
void BM_SessionChangingOneValueInOneFrame(benchmark::State& state) {
    auto scene = makeScene(objects, frames);
    float value = 0;
    for (auto _ : state) {
        scene->inSession("Move", [&](Session& s) {
            s.setRootsFramesInterval({frames / 2, frames / 2});
            std::get<kVector3>(s.takeAnimation(false)[frames / 2])[objects / 2].x() = ++value;
        });
    }
}
BENCHMARK(BM_SessionChangingOneValueInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
