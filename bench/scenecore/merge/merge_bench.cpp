#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/merge_model.h"
#include "domain/scene/merge/paste.h"
#include "domain/scene/merge/regenerate_ids.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/scene_copier.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "logger/scoped_logger.h"
#include "scenecore/support/scene_fixture.h"

namespace {

namespace model = domain::scene::model;
namespace layers = domain::scene::layers;
namespace hu = domain::hierarchy_update;
using scene_test::DataId;
using scene_test::ObjectId;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// Full size: 300 objects (a basic behaviour with its data, an animated position and a
// static mass each) over up to 2000 frames.
const int kObjects = smoke() ? 20 : 300;

struct Source {
    domain::scene::Scene scene;
    domain::scene::ScenesIds ids;
    std::unordered_set<hu::NodeId, hu::NodeIdHash> roots;
};

// Objects made through the editors, so that their data are nodes of their rig-graph groups
// and travel with them; one layer keyed on every frame.
void buildSource(Source& source, std::uint64_t frames) {
    auto& scene = source.scene;
    scene.inSession("layers", [&](scene_test::Session& s) {
        auto& tree = s.takeLayers(true);
        layers::Editor(tree).setDefault();
        auto& layer = tree.layers.at(layers::Viewer(tree).defaultLayerId());
        for (std::uint64_t frame = 0; frame < frames; ++frame) layer.sections[frame];
    });
    scene.inSession("objects", [&](scene_test::Session& s) {
        domain::scene::SceneModelEditor editor(s);
        domain::scene::SceneDataEditor data(s);
        const auto root = s.takeTopology().hierarchyUpdate().root_group_id;
        for (int i = 0; i < kObjects; ++i) {
            const ObjectId object =
                editor.addObject("object" + std::to_string(i), root, ObjectId(Guid::generateGuid()));
            data.addData(object, "position", model::Data::Mode::Animation,
                         Eigen::Vector3f(static_cast<float>(i), 0.f, 0.f), DataId(Guid::generateGuid()));
            data.addData(object, "mass", model::Data::Mode::Static, 1.f, DataId(Guid::generateGuid()));
            source.roots.insert(object);
        }
    });
    for (const auto& node : source.roots) {
        source.ids.merge(domain::scene::findParts(scene.getTopology(), std::get<ObjectId>(node)));
    }
}

Source& sourceOf(std::uint64_t frames) {
    static std::map<std::uint64_t, std::unique_ptr<Source>> made;
    auto& slot = made[frames];
    if (!slot) {
        logging::ScopedLogger::enabled = false;
        slot = std::make_unique<Source>();
        buildSource(*slot, frames);
    }
    return *slot;
}

// An empty scene's parts with one default layer, the target of every paste.
struct Target {
    Target() { layers::Editor(tree).setDefault(); }
    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    model::SettingsBuffer settings;
    model::descriptions::Storage descriptions;
    layers::Layers tree;
    domain::scene::assets::AssetsManager assets;
    domain::scene::PasteTarget parts() { return {topology, statics, frames, settings, descriptions, tree}; }
};

std::uint64_t framesOf(const benchmark::State& state) {
    return smoke() ? 50 : static_cast<std::uint64_t>(state.range(0));
}

// The clipboard's road for every object of the scene: copy, fresh ids, paste.
void BM_CopyRenewPaste(benchmark::State& state) {
    Source& source = sourceOf(framesOf(state));
    for (auto _ : state) {
        const auto piece = domain::scene::copyParts(source.scene, source.ids, source.roots, std::nullopt);
        Target target;
        benchmark::DoNotOptimize(domain::scene::pasteToSelectedLayer(target.parts(), target.assets, piece, nullptr));
    }
}
BENCHMARK(BM_CopyRenewPaste)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three steps of that road one by one.
void BM_CopyParts(benchmark::State& state) {
    Source& source = sourceOf(framesOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(domain::scene::copyParts(source.scene, source.ids, source.roots, std::nullopt));
    }
}
BENCHMARK(BM_CopyParts)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegenerateIds(benchmark::State& state) {
    Source& source = sourceOf(framesOf(state));
    const auto piece = domain::scene::copyParts(source.scene, source.ids, source.roots, std::nullopt);
    for (auto _ : state) {
        domain::scene::OldToNewIds ids;
        benchmark::DoNotOptimize(domain::scene::regenerateIds(piece, ids, {}, false));
    }
}
BENCHMARK(BM_RegenerateIds)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PasteToSelectedLayer(benchmark::State& state) {
    Source& source = sourceOf(framesOf(state));
    const auto piece = domain::scene::copyParts(source.scene, source.ids, source.roots, std::nullopt);
    for (auto _ : state) {
        Target target;
        benchmark::DoNotOptimize(domain::scene::pasteToSelectedLayer(target.parts(), target.assets, piece, nullptr));
    }
}
BENCHMARK(BM_PasteToSelectedLayer)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one copy of the same scene's topology and value storages.
void BM_CopyTopologyAndFrames(benchmark::State& state) {
    Source& source = sourceOf(framesOf(state));
    for (auto _ : state) {
        model::Topology topology(source.scene.getTopology());
        model::Animation_frames frames = source.scene.get_animation();
        model::Data_value_storage statics = source.scene.getStatics();
        benchmark::DoNotOptimize(topology);
        benchmark::DoNotOptimize(frames);
        benchmark::DoNotOptimize(statics);
    }
}
BENCHMARK(BM_CopyTopologyAndFrames)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

const int kData = smoke() ? 50 : 1000;

// A source of kData float data: constants (matched by name against the target's) or data
// of one object.
struct MergeSource {
    explicit MergeSource(bool constants) {
        model::DataEditor editor(topology, statics, frames, settings, nullptr, &tree.layers);
        frames.resize(1);
        layers::Editor(tree).setDefault();
        ObjectId owner;
        if (!constants) {
            owner = ObjectId(Guid::generateGuid());
            topology.objects().insert({owner, "owner", "Object"});
            auto& rig = topology.hierarchyUpdate();
            const hu::GroupId group(Guid::generateGuid());
            rig.newGroup("owner", group);
            rig.objects.insert({owner, group});
            rig.setNodeToGroup(rig.root_group_id, owner);
        }
        for (int i = 0; i < kData; ++i) {
            const auto id = common::GenericId<model::Data>(Guid::generateGuid());
            const std::string name = "value " + std::to_string(i);
            if (constants) {
                editor.addConstantData(name, static_cast<float>(i), id);
            } else {
                editor.addData(owner, name, model::Data::Mode::Static, static_cast<float>(i), id);
            }
        }
    }
    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    model::SettingsBuffer settings;
    layers::Layers tree;
};

void mergeInto(benchmark::State& state, const MergeSource& source, const ObjectId& owner) {
    for (auto _ : state) {
        Target target;
        target.frames.resize(1);
        if (!owner.isNull()) target.tree.layers.insertObjId(owner, layers::Viewer(target.tree).defaultLayerId());
        domain::scene::merge_model(target.topology, target.statics, target.frames, target.settings, target.tree,
                                   source.topology, source.statics, source.frames, source.settings, source.tree, {},
                                   {});
        benchmark::DoNotOptimize(target.topology);
    }
}

void BM_MergeConstants(benchmark::State& state) {
    static const MergeSource source(true);
    mergeInto(state, source, ObjectId());
}
BENCHMARK(BM_MergeConstants)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MergeOwnedData(benchmark::State& state) {
    static const MergeSource source(false);
    mergeInto(state, source, source.topology.objects().get<domain::index::Sequence>().front().id);
}
BENCHMARK(BM_MergeOwnedData)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
