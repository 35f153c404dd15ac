#include <cstdlib>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "common/json/rapidjson.h"
#include "domain/scene/model/descriptions/storage.h"

namespace {

using namespace domain::scene::model;
using descriptions::IfNotFound;
using descriptions::Storage;

// Links of the benchmarked storage; a smoke run keeps it small.
int linkCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 100 : 10000;
}

// A scene's worth: 100 custom descriptions (10 in a smoke run) and linkCount() links,
// a third of them to standard descriptions.
const Storage& filledStorage() {
    static const Storage storage = [] {
        Storage result;
        const int customCount = linkCount() / 100;
        std::vector<descriptions::DescriptionId> targets;
        for (int i = 0; i < customCount; ++i) {
            targets.push_back(result.addCustomDescription("Custom " + std::to_string(i), R"({"Value":{}})"));
        }
        for (const auto& name : {"Degree", "Color", "Enum ObjectVisibility"}) {
            targets.push_back(result.getStandardDescriptionIdByName(name, IfNotFound::Throw));
        }
        for (int i = 0; i < linkCount(); ++i) {
            const common::GenericId<Data> data(Guid::generateGuid());
            result.addLink(targets[i % targets.size()], data);
        }
        return result;
    }();
    return storage;
}

std::string savedText() {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        filledStorage().save(archive);
    }
    return out.str();
}

void BM_SaveDescriptions(benchmark::State& state) {
    const Storage& storage = filledStorage();
    for (auto _ : state) {
        std::ostringstream out;
        {
            cereal::JSONOutputArchive archive(out);
            storage.save(archive);
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["links"] = linkCount();
}
BENCHMARK(BM_SaveDescriptions)->Unit(benchmark::kMillisecond);

// Parsing the document and filling a new storage, as the scene reader does.
void BM_LoadDescriptions(benchmark::State& state) {
    const std::string text = savedText();
    for (auto _ : state) {
        Storage storage;
        std::istringstream in(text);
        cereal::JSONInputArchive archive(in);
        storage.load(archive);
        benchmark::DoNotOptimize(storage.hasCustomDescriptions());
    }
    state.counters["links"] = linkCount();
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadDescriptions)->Unit(benchmark::kMillisecond);

}  // namespace
