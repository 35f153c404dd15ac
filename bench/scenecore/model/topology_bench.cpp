#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace {

using namespace domain::scene::model;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

std::vector<Data> makeData(std::size_t count) {
    std::vector<Data> data(count);
    for (std::size_t i = 0; i < count; ++i) {
        data[i].id = newId<common::GenericId<Data>>();
        data[i].objectId = common::GenericId<ModelObject>(Guid::generateGuidByName(std::to_string(i / 16)));
        data[i].name = "data" + std::to_string(i % 16);
        data[i].mode = static_cast<Data::Mode>(i % 2);
        data[i].type = i % 11;
    }
    return data;
}

// Inserting data with their notifier, hashed indices and two rank buckets.
void BM_InsertData(benchmark::State& state) {
    const auto data = makeData(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Topology topology;
        for (const auto& d : data) {
            topology.data().insert(d);
        }
        benchmark::DoNotOptimize(topology.data().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertData)->Arg(smoke() ? 1000 : 100000)->Unit(benchmark::kMillisecond);

Topology topologyWithBehaviours(std::size_t count) {
    Topology topology;
    for (std::size_t i = 0; i < count; ++i) {
        const auto object = newId<common::GenericId<ModelObject>>();
        topology.objects().insert(ModelObject{object, "object", "Locator"});
        auto basic = std::make_unique<behaviour::Basic>();
        basic->id = newId<common::GenericId<Behaviour>>();
        basic->objectId = object;
        topology.behaviours().insert(detail::BehaviourPtr(std::unique_ptr<Behaviour>(std::move(basic))));
    }
    return topology;
}

// An undo snapshot: behaviours are shared, none is cloned.
void BM_CopyTopologyShared(benchmark::State& state) {
    const auto topology = topologyWithBehaviours(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Topology copy(topology);
        benchmark::DoNotOptimize(copy.behaviours().size());
    }
}
BENCHMARK(BM_CopyTopologyShared)->Arg(smoke() ? 100 : 10000)->Unit(benchmark::kMillisecond);

// The save copy: every behaviour is cloned through reflection.
void BM_CopyTopologyCloned(benchmark::State& state) {
    const auto topology = topologyWithBehaviours(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Topology copy;
        copy.copy(topology);
        benchmark::DoNotOptimize(copy.behaviours().size());
    }
}
BENCHMARK(BM_CopyTopologyCloned)->Arg(smoke() ? 100 : 10000)->Unit(benchmark::kMillisecond);

}  // namespace
