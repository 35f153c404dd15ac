#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace {

using namespace domain::scene::model;
using ObjectId = common::GenericId<ModelObject>;
using DataId = common::GenericId<Data>;
using BehaviourId = common::GenericId<Behaviour>;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// Objects with a Basic behaviour each and two int data, the behaviours shared with an undo
// snapshot as in an edit session.
struct Scene {
    Topology topology;
    Data_value_storage statics;
    Animation_frames frames;
    SettingsBuffer settings;
    descriptions::Storage descriptions;
    std::vector<BehaviourId> basics;
    DataId first, second;

    explicit Scene(std::size_t objects) {
        BehaviourEditor behaviours(topology, statics, frames, settings, &descriptions);
        auto& rig = topology.hierarchyUpdate();
        for (std::size_t i = 0; i < objects; ++i) {
            ModelObject object;
            object.id = ObjectId(Guid::generateGuid());
            topology.objects().insert(object);
            const common::GenericId<domain::hierarchy_update::Group> group(Guid::generateGuid());
            rig.newGroup("object", group);
            rig.objects.insert(domain::hierarchy_update::Object{object.id, group});
            basics.push_back(behaviours.addBehaviour(object.id, std::make_unique<behaviour::Basic>()));
        }
        DataEditor data(topology, statics, frames, settings, &descriptions, nullptr);
        const ObjectId owner = topology.objects().get<domain::index::Sequence>().front().id;
        first = data.addData(owner, "first", Data::Mode::Static, 0, DataId(Guid::generateGuid())).id;
        second = data.addData(owner, "second", Data::Mode::Static, 1, DataId(Guid::generateGuid())).id;
    }
};

// Writes that change the behaviour: each copies it out of the shared holder once.
void BM_SetBehaviourDataChanging(benchmark::State& state) {
    Scene scene(smoke() ? 16 : static_cast<std::size_t>(state.range(0)));
    const Topology snapshot(scene.topology);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& basic = scene.basics[i % scene.basics.size()];
        benchmark::DoNotOptimize(BehaviourEditorBaseImpl::setBehaviourData(
            scene.topology, basic, "visibility", (i / scene.basics.size()) % 2 == 0 ? scene.first : scene.second));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
BENCHMARK(BM_SetBehaviourDataChanging)->Arg(1000);

// Writes of the value already held: answered without copying.
void BM_SetBehaviourDataUnchanged(benchmark::State& state) {
    Scene scene(smoke() ? 16 : static_cast<std::size_t>(state.range(0)));
    for (const auto& basic : scene.basics) {
        BehaviourEditorBaseImpl::setBehaviourData(scene.topology, basic, "visibility", scene.first);
    }
    const Topology snapshot(scene.topology);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BehaviourEditorBaseImpl::setBehaviourData(
            scene.topology, scene.basics[i % scene.basics.size()], "visibility", scene.first));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
BENCHMARK(BM_SetBehaviourDataUnchanged)->Arg(1000);

}  // namespace
