// Per-frame evaluation of the compiled update on a 150-joint forward-kinematics rig (150
// functions, 450 data) over 1000 frames: selection, ordering and the rig pass together should
// cost at most twice running the same compiled functions in a fixed order.

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "scenecore/interpolation/update_fixture.h"

namespace {

using namespace domain::scene;
using update_test::DataId;
using update_test::SettingId;
using Mode = model::Data::Mode;

constexpr int kJoints = 150;
constexpr int kChain = 10;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 50 : 1000;
}

int parentOf(int joint) {
    if (joint == 0) return -1;
    return joint % kChain == 0 ? joint - kChain : joint - 1;
}

// "fk": world = parent world · (offset, rotation); ports rotation, offset[, parent world] → world.
struct Fk {
    int rotation = 0;
    int offset = 0;
    int parent = -1;
    int world = 0;

    static void invoke(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                       const rig_node::Rig_context&) {
        const auto& self = *static_cast<const Fk*>(state);
        const auto& in = source.at(Mode::Animation);
        Eigen::Matrix4f local = Eigen::Matrix4f::Identity();
        local.topLeftCorner<3, 3>() =
            model::values<Eigen::Quaternionf>(in)[static_cast<std::size_t>(self.rotation)].toRotationMatrix();
        local.topRightCorner<3, 1>() = model::values<Eigen::Vector3f>(in)[static_cast<std::size_t>(self.offset)];
        auto& worlds = model::values<Eigen::Matrix4f>(sink.at(Mode::Animation));
        worlds[static_cast<std::size_t>(self.world)] =
            self.parent < 0
                ? local
                : Eigen::Matrix4f(model::values<Eigen::Matrix4f>(in)[static_cast<std::size_t>(self.parent)] * local);
    }
};

rig_node::Factory::Map fkNodes() {
    auto factory = update_test::testRigNodes();
    factory.emplace("fk", rig_node::Factory::Entry{
                              {},
                              {},
                              [](const model::Topology& topology, const rig_node::tree<rig_node::Leaf>& input,
                                 const rig_node::tree<rig_node::Leaf>& output, rig_node::Arena& allocator) {
                                  auto* fk = static_cast<Fk*>(allocator.resource()->allocate(sizeof(Fk), alignof(Fk)));
                                  new (fk) Fk{};
                                  const auto in = rig_node::flatten(input);
                                  const auto rank = [&](const DataId& id) {
                                      return static_cast<int>(model::access::type_rank::get(id, topology));
                                  };
                                  fk->rotation = rank(in.at(0).id);
                                  fk->offset = rank(in.at(1).id);
                                  if (in.size() > 2) fk->parent = rank(in[2].id);
                                  fk->world = rank(rig_node::flatten(output).at(0).id);
                                  return rig_node::Rig_fn{fk, &Fk::invoke};
                              }});
    return factory;
}

// The rig on one object: joint j has the Animation data rotation, offset and world; each
// chain of ten joints is switched by "not" of a static setting that stays false. Functions
// are listed children first, so that ordering has to reverse them.
struct World {
    update_test::UpdateFixture base;
    std::vector<DataId> rotations, offsets, worlds;
    interpolation::Update update;
    interpolation::Layout layout;
    std::vector<std::vector<interpolation::Cell>> cuts;
    std::vector<model::Data_value_storage> frames;
    std::vector<std::byte> staticValues;
    interpolation::Data_flags flags;

    World() {
        auto& topology = base.topology;
        for (int j = 0; j < kJoints; ++j) {
            rotations.push_back(addData("r" + std::to_string(j), model::data_value_index<Eigen::Quaternionf>()));
            offsets.push_back(addData("o" + std::to_string(j), model::data_value_index<Eigen::Vector3f>()));
            worlds.push_back(addData("w" + std::to_string(j), model::data_value_index<Eigen::Matrix4f>()));
        }
        std::vector<update_test::EdgeId> edges(kJoints);
        for (int j = kJoints - 1; j >= 0; --j) {
            std::vector<DataId> in{rotations[static_cast<std::size_t>(j)], offsets[static_cast<std::size_t>(j)]};
            if (parentOf(j) >= 0) in.push_back(worlds[static_cast<std::size_t>(parentOf(j))]);
            edges[static_cast<std::size_t>(j)] = base.edge(in, {worlds[static_cast<std::size_t>(j)]}, "fk");
        }
        for (int chain = 0; chain < kJoints / kChain; ++chain) {
            const auto free = base.addSetting("free" + std::to_string(chain), model::Setting::Mode::Static);
            const SettingId on(Guid::generateGuid());
            base.settingEdge(free, {on});
            base.leaf(on, std::vector<update_test::EdgeId>(edges.begin() + chain * kChain,
                                                           edges.begin() + (chain + 1) * kChain));
        }
        base.rigNodes = fkNodes();
        update = base.generate();

        const int count = frameCount();
        // A last key at the last frame, so that every frame lies inside the animation.
        auto& sections = base.layers.layers.layerById.begin()->second.sections;
        sections[count - 1] = sections[10];
        layout = interpolation::generate_layout(base.layers, topology);
        const auto prototype = model::animation_frame_prototype(topology);
        for (int f = 0; f < count; ++f) {
            cuts.push_back(interpolation::generate_cut(f, layout));
            auto frame = prototype;
            for (int j = 0; j < kJoints; ++j) {
                const float angle = 0.01f * static_cast<float>(f) + 0.1f * static_cast<float>(j);
                rank<Eigen::Quaternionf>(frame, rotations[static_cast<std::size_t>(j)]) =
                    Eigen::Quaternionf(Eigen::AngleAxisf(angle, Eigen::Vector3f(1, 2, 3).normalized()));
                rank<Eigen::Vector3f>(frame, offsets[static_cast<std::size_t>(j)]) = Eigen::Vector3f(0, 1, 0);
            }
            frames.push_back(std::move(frame));
        }
        staticValues.assign(static_cast<std::size_t>(update.settings.count(interpolation::Setting::Type::Static)),
                            std::byte{0});
        flags.assign(topology.data().size(), false);
        // The figures only mean something while every joint runs.
        std::vector<std::byte> temporary;
        interpolation::Setting_storage storage{0, &base.layers, &staticValues, &temporary, &cuts[0]};
        if (update.select_rig(topology, layout, storage, flags, cuts[0], true, false, false).size() != kJoints) {
            throw std::logic_error("the benchmark rig has inactive joints");
        }
    }

    DataId addData(const std::string& name, std::size_t type) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = base.object;
        data.name = name;
        data.mode = Mode::Animation;
        data.type = type;
        base.topology.data().insert(data);
        return data.id;
    }

    template <class T>
    T& rank(model::Data_value_storage& frame, const DataId& id) const {
        return model::values<T>(frame)[model::access::type_rank::get(id, base.topology)];
    }

    // Selection, ordering and the rig pass of frame f, as the interpolator runs them.
    void evaluate(int f) {
        std::vector<std::byte> temporary;
        const auto& cut = cuts[static_cast<std::size_t>(f)];
        interpolation::Setting_storage storage{f, &base.layers, &staticValues, &temporary, &cut};
        const auto active = update.select_rig(base.topology, layout, storage, flags, cut, true, false, false);
        update.apply_rig(active, base.statics, frames[static_cast<std::size_t>(f)]);
    }
};

World& world() {
    static World instance;
    return instance;
}

void BM_SelectOrderApply(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) w.evaluate(f);
        benchmark::DoNotOptimize(w.frames.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOrderApply)->Unit(benchmark::kMillisecond);

// The same compiled functions in the order evaluation found, without selection or ordering.
void BM_FixedOrderApply(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    std::vector<int> all(w.update.data_graph.functions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    const auto order =
        interpolation::induce(all, w.update.data_graph.writes, w.update.data_graph.reads, Mode::Animation);
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            auto& frame = w.frames[static_cast<std::size_t>(f)];
            const model::Data_value_source source{
                model::Data_value_view(w.base.statics), model::Data_value_view(frame), {}};
            const model::Data_value_sink sink{nullptr, &frame, nullptr};
            for (int function : order)
                w.update.data_graph.functions[static_cast<std::size_t>(function)](source, sink, w.update.context);
        }
        benchmark::DoNotOptimize(w.frames.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FixedOrderApply)->Unit(benchmark::kMillisecond);

// The two parts of the per-frame cost on top of the rig pass, apart.
void BM_SelectOnly(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            std::vector<std::byte> temporary;
            const auto& cut = w.cuts[static_cast<std::size_t>(f)];
            interpolation::Setting_storage storage{f, &w.base.layers, &w.staticValues, &temporary, &cut};
            benchmark::DoNotOptimize(
                w.update.select_rig(w.base.topology, w.layout, storage, w.flags, cut, true, false, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOnly)->Unit(benchmark::kMillisecond);

void BM_OrderOnly(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    std::vector<int> all(w.update.data_graph.functions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    for (auto _ : state) {
        for (int f = 0; f < count; ++f) {
            benchmark::DoNotOptimize(
                interpolation::induce(all, w.update.data_graph.writes, w.update.data_graph.reads, Mode::Animation));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OrderOnly)->Unit(benchmark::kMillisecond);

// Frames evaluated in parallel, as the interpolator runs them.
void BM_SelectOrderApplyParallel(benchmark::State& state) {
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(0)));
    auto& w = world();
    const int count = static_cast<int>(w.frames.size());
    for (auto _ : state) {
        tbb::parallel_for(0, count, [&](int f) { w.evaluate(f); });
        benchmark::DoNotOptimize(w.frames.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SelectOrderApplyParallel)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
