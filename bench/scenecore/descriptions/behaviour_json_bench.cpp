#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rttr/type>

#include "common/json/archive_members.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/json/behaviour_json.h"
#include "domain/scene/model/model_object.h"

namespace {

using namespace domain::scene::model;

// Behaviours written and read; a smoke run keeps them few.
std::size_t behaviourCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 1000 : 100000;
}

// "Basic" behaviours, the one every object has, with every id property set.
const std::vector<std::unique_ptr<Behaviour>>& behaviours() {
    static const auto values = [] {
        std::vector<std::unique_ptr<Behaviour>> result;
        for (std::size_t i = 0; i < behaviourCount(); ++i) {
            auto behaviour = createBehaviour("Basic");
            behaviour->id = common::GenericId<Behaviour>(Guid::generateGuid());
            const rttr::instance instance(*behaviour);
            for (const auto& property : behaviour->get_type().get_properties()) {
                if (property.get_type() == rttr::type::get<common::GenericId<Data>>()) {
                    property.set_value(instance, common::GenericId<Data>(Guid::generateGuid()));
                } else if (property.get_type() == rttr::type::get<common::GenericId<ModelObject>>()) {
                    property.set_value(instance, common::GenericId<ModelObject>(Guid::generateGuid()));
                }
            }
            result.push_back(std::move(behaviour));
        }
        return result;
    }();
    return values;
}

void writeAll(std::ostream& out) {
    cereal::JSONOutputArchive archive(out);
    common::json::startArrayMember(archive, "behaviours");
    for (const auto& behaviour : behaviours()) {
        archive.startNode();
        save(archive, *behaviour);
        archive.finishNode();
    }
    archive.finishNode();
}

void BM_SaveBehaviours(benchmark::State& state) {
    behaviours();
    for (auto _ : state) {
        std::ostringstream out;
        writeAll(out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["behaviours"] = static_cast<double>(behaviourCount());
}
BENCHMARK(BM_SaveBehaviours)->Unit(benchmark::kMillisecond);

// Parsing the document and building every behaviour, as the scene reader does.
void BM_LoadBehaviours(benchmark::State& state) {
    std::ostringstream text;
    writeAll(text);
    for (auto _ : state) {
        std::istringstream in(text.str());
        cereal::JSONInputArchive archive(in);
        std::size_t count = 0;
        common::json::enterOptionalArray(archive, "behaviours", count);
        std::vector<std::unique_ptr<Behaviour>> loaded(count);
        for (auto& behaviour : loaded) {
            archive.startNode();
            load(archive, behaviour);
            archive.finishNode();
        }
        archive.finishNode();
        benchmark::DoNotOptimize(loaded.data());
    }
    state.counters["behaviours"] = static_cast<double>(behaviourCount());
    state.counters["bytes"] = static_cast<double>(text.str().size());
}
BENCHMARK(BM_LoadBehaviours)->Unit(benchmark::kMillisecond);

}  // namespace
