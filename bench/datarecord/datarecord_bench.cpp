// Building, deep-copying and printing a scene-sized record tree.
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dto/dto.h"
#include "dto/i_printer.h"
#include "dto/stream_printer.h"

namespace {

bool smoke() {
    const char* flag = std::getenv("VK_BENCH_SMOKE");
    return flag != nullptr && std::string(flag) == "1";
}

// Objects in the tree: a large scene at full size, a handful in the smoke run.
int objectCount() {
    return smoke() ? 200 : 20000;
}

// One model object as a scene file stores it: an id, a name, vectors, a matrix and a key list.
dto::Dto makeObject(int index) {
    dto::Dto object;
    object.setValue("id", "00000000-0000-0000-0000-" + std::to_string(100000000000 + index));
    object.setValue("name", "object " + std::to_string(index));
    dto::Dto position;
    position.setValue("x", 0.5f * index);
    position.setValue("y", 1.0f);
    position.setValue("z", -2.0f);
    object.setValue("position", std::move(position));
    object.setValue("matrix", dto::Dto::makeArray(std::vector<std::vector<float>>(4, {1.f, 0.f, 0.f, 0.f})));
    object.setValue("keys", dto::Dto::makeArray(std::vector<float>(32, 0.25f)));
    object.setValue("visible", true);
    object.setValue("layer", index % 7);
    return object;
}

dto::Dto makeScene(int objects) {
    std::vector<dto::Dto> list;
    list.reserve(objects);
    for (int i = 0; i < objects; ++i) {
        list.push_back(makeObject(i));
    }
    dto::Dto scene;
    scene.setValue("version", "1.0.0");
    scene.setValue("objects", dto::Dto::makeArray(std::move(list)));
    return scene;
}

// Counts events, to time the walk without any output cost.
class CountingPrinter : public dto::IPrinter {
public:
    void openObject() override { ++events; }
    void closeObject() override { ++events; }
    void openArray() override { ++events; }
    void closeArray() override { ++events; }
    void printKey(const std::string&) override { ++events; }
    void printValue(const dto::Variant&) override { ++events; }
    long events = 0;
};

// Discards everything written to it.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_BuildScene(benchmark::State& state) {
    const int objects = objectCount();
    for (auto _ : state) {
        dto::Dto scene = makeScene(objects);
        benchmark::DoNotOptimize(scene.dto());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

void BM_DeepCopyScene(benchmark::State& state) {
    const int objects = objectCount();
    const dto::Dto scene = makeScene(objects);
    for (auto _ : state) {
        dto::Dto copy = scene;
        benchmark::DoNotOptimize(copy.dto());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_DeepCopyScene)->Unit(benchmark::kMillisecond);

void BM_WalkScene(benchmark::State& state) {
    const dto::Dto scene = makeScene(objectCount());
    long events = 0;
    for (auto _ : state) {
        CountingPrinter printer;
        scene.print(&printer);
        events = printer.events;
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_WalkScene)->Unit(benchmark::kMillisecond);

void BM_StreamPrintScene(benchmark::State& state) {
    const dto::Dto scene = makeScene(objectCount());
    NullBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state) {
        dto::StreamPrinter printer(out);
        scene.print(&printer);
    }
    state.SetItemsProcessed(state.iterations() * objectCount());
}
BENCHMARK(BM_StreamPrintScene)->Unit(benchmark::kMillisecond);

void BM_MoveLargeArrayRecord(benchmark::State& state) {
    dto::Dto record = dto::Dto::makeArray(std::vector<float>(smoke() ? 1000 : 1000000, 1.f));
    for (auto _ : state) {
        dto::Dto moved = std::move(record);
        record = std::move(moved);
        benchmark::DoNotOptimize(record.dto());
    }
}
BENCHMARK(BM_MoveLargeArrayRecord);

}  // namespace
