#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/model_editor.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/probe_behaviours.h"

namespace {
using namespace domain::scene::model;
namespace hu = domain::hierarchy_update;
using ObjectId = common::GenericId<ModelObject>;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using BehaviourId = common::GenericId<Behaviour>;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

ObjectId bareObject(Topology& topology) {
    ModelObject object;
    object.id = ObjectId(Guid::generateGuid());
    // Move-assigned: GCC 12 reports a false overlap (-Wrestrict) for assigning the literal.
    object.name = std::string("o");
    topology.objects().insert(object);
    auto& rig = topology.hierarchyUpdate();
    const hu::GroupId group(Guid::generateGuid());
    rig.newGroup("o", group);
    rig.objects.insert(hu::Object{object.id, group});
    rig.setNodeToGroup(rig.root_group_id, hu::NodeId(object.id));
    return object.id;
}

// F frames, 10^4 Animation data on 100 objects; deletes the data of the first D objects.
void BM_DeleteDataForObjects(benchmark::State& state) {
    const std::size_t frameCount = smoke() ? 10 : static_cast<std::size_t>(state.range(0));
    const int objectCount = 100;
    const int perObject = smoke() ? 10 : 100;
    struct Pieces {
        Topology topology;
        Data_value_storage statics;
        Animation_frames frames;
    };
    // The scene of the last round is released untimed, at the start of the next.
    std::unique_ptr<Pieces> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        last = std::make_unique<Pieces>();
        auto& [topology, statics, frames] = *last;
        frames.resize(frameCount);
        std::unordered_set<ObjectId> doomed;
        for (int o = 0; o < objectCount; ++o) {
            const ObjectId id = bareObject(topology);
            if (o < state.range(1)) doomed.insert(id);
            for (int d = 0; d < perObject; ++d) {
                DataEditorBaseImpl::addData(topology, statics, frames, id, "d", Data::Mode::Animation, float(d),
                                            DataId(Guid::generateGuid()));
            }
        }
        state.ResumeTiming();
        DataEditorBaseImpl::deleteDataForObjects(topology, statics, frames, doomed);
        benchmark::DoNotOptimize(frames.front());
    }
    state.SetComplexityN(static_cast<std::int64_t>(frameCount));
}
BENCHMARK(BM_DeleteDataForObjects)
    ->Args({250, 50})
    ->Args({500, 50})
    ->Args({1000, 50})
    ->Args({1000, 10})
    ->Args({1000, 90})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 1000 objects with an Animation setting each in a layer of 500 keys; deletes every other object.
void BM_DeleteObjects(benchmark::State& state) {
    const int objectCount = smoke() ? 50 : 1000;
    const int keyCount = smoke() ? 20 : 500;
    for (auto _ : state) {
        state.PauseTiming();
        Topology topology;
        Data_value_storage statics;
        Animation_frames frames(2);
        SettingsBuffer settings;
        descriptions::Storage descriptionStorage;
        domain::scene::layers::Layers layers;
        layers.root_id = Guid::generateGuid();
        const Guid layerId = Guid::generateGuid();
        domain::scene::layers::Folder root;
        root.header.id = layers.root_id;
        root.insertChild(layerId, std::nullopt);
        layers.folders.emplace(layers.root_id, std::move(root));
        domain::scene::layers::Layer layer;
        layer.header.id = layerId;
        layer.header.parent = layers.root_id;
        for (int k = 0; k < keyCount; ++k) layer.sections[static_cast<std::uint64_t>(k) * 2];
        layers.layers.insert(std::move(layer));
        ModelEditor editor(topology, statics, frames, settings, &descriptionStorage, &layers);
        std::unordered_set<ObjectId> doomed;
        for (int o = 0; o < objectCount; ++o) {
            const ObjectId id =
                editor.addObject("o", topology.hierarchyUpdate().root_group_id, ObjectId(Guid::generateGuid()));
            DataEditorBaseImpl::addSetting(topology, settings, &layers.layers, id, "s", true, Setting::Mode::Animation,
                                           SettingId(Guid::generateGuid()));
            if (o % 2 == 1) doomed.insert(id);
        }
        state.ResumeTiming();
        editor.deleteObjects(doomed, false);
        benchmark::DoNotOptimize(topology.objects().size());
    }
}
BENCHMARK(BM_DeleteObjects)->Unit(benchmark::kMillisecond)->Iterations(2);

// 10^4 behaviours, one in a hundred naming a deleted data.
void BM_DeleteFromBehaviours(benchmark::State& state) {
    const int count = smoke() ? 500 : 10000;
    Topology topology;
    const ObjectId owner = bareObject(topology);
    std::unordered_set<DataId> deleted;
    for (int i = 0; i < count; ++i) {
        auto probe = std::make_unique<scene_test::Probe>();
        probe->id = BehaviourId(Guid::generateGuid());
        probe->objectId = owner;
        if (i % 100 == 0) {
            const DataId gone(Guid::generateGuid());
            deleted.insert(gone);
            probe->raw = gone;
        }
        topology.behaviours().insert(detail::BehaviourPtr(std::unique_ptr<Behaviour>(std::move(probe))));
    }
    for (auto _ : state) {
        Topology copy(topology);
        BehaviourEditorBaseImpl::deleteFromBehaviours(copy, {}, {}, deleted, {});
        benchmark::DoNotOptimize(copy.behaviours().size());
    }
}
BENCHMARK(BM_DeleteFromBehaviours)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
