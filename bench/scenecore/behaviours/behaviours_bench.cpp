// Creating behaviours by name, setting their properties through the registry and
// cloning them, 10^5 at a time (10^3 in the smoke run).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rttr/type>

#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviours/member_types.h"

namespace {

using namespace domain::scene::model;
using namespace domain::scene::model::behaviour;

std::size_t count() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 1000 : 100000;
}

// A mix of small and list-heavy classes.
const std::vector<std::string>& typeNames() {
    static const std::vector<std::string> names{"Basic",
                                                "Transform",
                                                "MeshObject",
                                                "TechnicalLinks",
                                                "Dynamic",
                                                "RigidBody",
                                                "TransformationConstraint",
                                                "CustomBehaviour"};
    return names;
}

std::vector<std::unique_ptr<Behaviour>> createAll(std::size_t n) {
    std::vector<std::unique_ptr<Behaviour>> behaviours;
    behaviours.reserve(n);
    const auto& names = typeNames();
    for (std::size_t i = 0; i < n; ++i) behaviours.push_back(createBehaviour(names[i % names.size()]));
    return behaviours;
}

// Every id property gets a fresh id, every list three.
void setAll(std::vector<std::unique_ptr<Behaviour>>& behaviours) {
    const Guid guid = Guid::generateGuid();
    DataIdList dataList(3, DataId(guid));
    ObjectIdList objectList(3, ObjectId(guid));
    BehaviourIdList behaviourList(3, BehaviourId(guid));
    SettingIdList settingList(3, SettingId(guid));
    AssetIdList assetList(3, AssetId(guid));
    const auto dataType = rttr::type::get<DataId>();
    const auto settingType = rttr::type::get<SettingId>();
    const auto behaviourType = rttr::type::get<BehaviourId>();
    const auto objectType = rttr::type::get<ObjectId>();
    const auto assetType = rttr::type::get<AssetId>();
    for (auto& behaviour : behaviours) {
        for (const auto& property : behaviour->get_type().get_properties()) {
            const auto type = property.get_type();
            if (type == dataType)
                property.set_value(*behaviour, DataId(guid));
            else if (type == settingType)
                property.set_value(*behaviour, SettingId(guid));
            else if (type == behaviourType)
                property.set_value(*behaviour, BehaviourId(guid));
            else if (type == objectType)
                property.set_value(*behaviour, ObjectId(guid));
            else if (type == assetType)
                property.set_value(*behaviour, AssetId(guid));
            else if (type == rttr::type::get<DataIdList*>())
                property.set_value(*behaviour, &dataList);
            else if (type == rttr::type::get<ObjectIdList*>())
                property.set_value(*behaviour, &objectList);
            else if (type == rttr::type::get<BehaviourIdList*>())
                property.set_value(*behaviour, &behaviourList);
            else if (type == rttr::type::get<SettingIdList*>())
                property.set_value(*behaviour, &settingList);
            else if (type == rttr::type::get<AssetIdList*>())
                property.set_value(*behaviour, &assetList);
        }
    }
}

void BM_CreateByName(benchmark::State& state) {
    const auto n = count();
    for (auto _ : state) {
        auto behaviours = createAll(n);
        benchmark::DoNotOptimize(behaviours.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_CreateByName)->Unit(benchmark::kMillisecond);

void BM_SetThroughRegistry(benchmark::State& state) {
    const auto n = count();
    auto behaviours = createAll(n);
    for (auto _ : state) {
        setAll(behaviours);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_SetThroughRegistry)->Unit(benchmark::kMillisecond);

void BM_Clone(benchmark::State& state) {
    const auto n = count();
    auto behaviours = createAll(n);
    setAll(behaviours);
    for (auto _ : state) {
        std::vector<std::unique_ptr<Behaviour>> copies;
        copies.reserve(n);
        for (const auto& behaviour : behaviours) copies.push_back(clone(*behaviour));
        benchmark::DoNotOptimize(copies.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Clone)->Unit(benchmark::kMillisecond);

}  // namespace
