// A generated graph of 1,000 rig nodes of the first families (sine, copy, weighted average of
// four, binary matrix product, sum of eight), compiled once and evaluated over 300 frames,
// against the same arithmetic written by hand over the same storage arrays. Goals: a node
// call costs at most 1.5 times the hand-written work, evaluation allocates nothing, and 16
// threads run at least 12 times as fast as one. Generation time per node is reported.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <benchmark/benchmark.h>
#include <boost/container/pmr/monotonic_buffer_resource.hpp>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/rig_context.h"
#include "scenecore/support/allocation_counter.h"

namespace {

using namespace domain::scene;
using rig_node::Leaf;
using rig_node::tree;
using DataId = common::GenericId<model::Data>;
using node_type = tree<Leaf>::node_type;

constexpr int kNodes = 1000;
constexpr int kKinds = 5;

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 10 : 300;
}

const char* kindName(int kind) {
    static const char* const names[kKinds] = {"SinFloat", "CopyFloat", "WeightedAverageFloat", "MultMatrix4fBinary",
                                              "SumFloat"};
    return names[kind];
}

node_type instance(const node_type& node, std::size_t items, std::deque<DataId>& ids) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        Leaf bound{ids.front(), leaf->type};
        ids.pop_front();
        return bound;
    }
    if (const auto* list = std::get_if<1>(&node)) {
        std::vector<tree<Leaf>> children;
        for (const auto& child : *list) children.push_back({child.name, instance(child.node, items, ids)});
        return children;
    }
    auto vec = std::get<2>(node);
    for (std::size_t i = 0; i < items; ++i) vec.items.push_back(instance(*vec.element, items, ids));
    return vec;
}

// The graph: node i of kind i % 5 reads earlier float (or matrix) data and writes its own.
struct Graph {
    model::Topology topology;
    common::GenericId<model::ModelObject> object{Guid::generateGuid()};
    std::vector<tree<Leaf>> inputs, outputs;
    std::vector<const rig_node::Factory::Entry*> entries;
    // Per node, the type ranks of its input leaves and of its output, for the hand-written run.
    std::vector<std::vector<int>> in_ranks;
    std::vector<int> out_ranks;
    std::vector<model::Data_value_storage> frames;
    model::Data_value_storage statics;
    int count = 0;

    DataId add(std::size_t type) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = "d" + std::to_string(count++);
        data.mode = model::Data::Mode::Animation;
        data.type = type;
        topology.data().insert(data);
        return data.id;
    }

    Graph() {
        topology.objects().insert({object, "A", "Joint"});
        std::mt19937 random(3);
        std::vector<DataId> floats, matrices;
        for (int i = 0; i < 64; ++i) floats.push_back(add(2));
        for (int i = 0; i < 16; ++i) matrices.push_back(add(7));
        const auto& registry = rig_node::Factory::instance();
        for (int n = 0; n < kNodes; ++n) {
            const int kind = n % kKinds;
            const auto& entry = registry.at(kindName(kind));
            entries.push_back(&entry);
            const auto pick = [&](const std::vector<DataId>& pool) {
                return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
            };
            std::deque<DataId> ins;
            std::size_t items = 0;
            switch (kind) {
                case 0:
                case 1:
                    ins = {pick(floats)};
                    break;
                case 2:
                    items = 4;
                    for (int i = 0; i < 8; ++i) ins.push_back(pick(floats));
                    break;
                case 3:
                    ins = {pick(matrices), pick(matrices)};
                    break;
                default:
                    items = 8;
                    for (int i = 0; i < 8; ++i) ins.push_back(pick(floats));
            }
            const DataId out = add(kind == 3 ? 7 : 2);
            (kind == 3 ? matrices : floats).push_back(out);
            std::vector<int> ranks;
            for (const auto& id : ins) ranks.push_back(static_cast<int>(model::access::type_rank::get(id, topology)));
            in_ranks.push_back(ranks);
            out_ranks.push_back(static_cast<int>(model::access::type_rank::get(out, topology)));
            inputs.push_back({"", instance(entry.input_tree.node, items, ins)});
            std::deque<DataId> outs{out};
            outputs.push_back({"", instance(entry.output_tree.node, 0, outs)});
        }
        statics = model::statics_prototype(topology);
        frames.assign(static_cast<std::size_t>(frameCount()), model::animation_frame_prototype(topology));
        std::uniform_real_distribution<float> value(0.5f, 1.5f);
        for (auto& frame : frames) {
            for (auto& v : model::values<float>(frame)) v = value(random);
            for (auto& m : model::values<Eigen::Matrix4f>(frame)) m = Eigen::Matrix4f::Identity() * value(random);
        }
    }
};

Graph& graph() {
    static Graph g;
    return g;
}

struct Compiled {
    boost::container::pmr::monotonic_buffer_resource resource{50 * kNodes};
    std::vector<rig_node::Rig_fn> functions;
    explicit Compiled(Graph& g) {
        rig_node::Arena arena(&resource);
        functions.reserve(kNodes);
        for (int n = 0; n < kNodes; ++n) {
            const auto i = static_cast<std::size_t>(n);
            functions.push_back(g.entries[i]->generator(g.topology, g.inputs[i], g.outputs[i], arena));
        }
    }
};

void evaluateFrame(const Compiled& compiled, const Graph& g, model::Data_value_storage& frame) {
    const model::Data_value_source source{model::Data_value_view(g.statics), model::Data_value_view(frame), {}};
    const model::Data_value_sink sink{nullptr, &frame, nullptr};
    const rig_node::Rig_context context;
    for (const auto& fn : compiled.functions) fn(source, sink, context);
}

// The same arithmetic over the same arrays, with the ranks resolved beforehand.
void handWrittenFrame(const Graph& g, model::Data_value_storage& frame) {
    auto& floats = model::values<float>(frame);
    auto& matrices = model::values<Eigen::Matrix4f>(frame);
    for (int n = 0; n < kNodes; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const auto& r = g.in_ranks[i];
        const auto out = static_cast<std::size_t>(g.out_ranks[i]);
        const auto at = [&](std::size_t k) { return static_cast<std::size_t>(r[k]); };
        switch (n % kKinds) {
            case 0:
                floats[out] = std::sin(floats[at(0)]);
                break;
            case 1:
                floats[out] = floats[at(0)];
                break;
            case 2: {
                float s = 0.f, w = 0.f;
                for (std::size_t k = 0; k < 8; k += 2) {
                    w += floats[at(k + 1)];
                    s += floats[at(k + 1)] * floats[at(k)];
                }
                floats[out] = s / w;
                break;
            }
            case 3:
                matrices[out] = matrices[at(0)] * matrices[at(1)];
                break;
            default: {
                float s = 0.f;
                for (std::size_t k = 0; k < 8; ++k) s += floats[at(k)];
                floats[out] = s;
            }
        }
    }
}

void BM_Generate(benchmark::State& state) {
    Graph& g = graph();
    for (auto _ : state) {
        Compiled compiled(g);
        benchmark::DoNotOptimize(compiled.functions.data());
    }
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * kNodes,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMicrosecond);

void BM_Evaluate(benchmark::State& state) {
    Graph& g = graph();
    const Compiled compiled(g);
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocationCount();
        for (auto& frame : g.frames) evaluateFrame(compiled, g, frame);
        allocations += test_support::allocationCount() - before;
        benchmark::DoNotOptimize(g.frames.data());
    }
    const double calls = static_cast<double>(state.iterations()) * kNodes * static_cast<double>(g.frames.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kMillisecond);

void BM_HandWritten(benchmark::State& state) {
    Graph& g = graph();
    for (auto _ : state) {
        for (auto& frame : g.frames) handWrittenFrame(g, frame);
        benchmark::DoNotOptimize(g.frames.data());
    }
    const double calls = static_cast<double>(state.iterations()) * kNodes * static_cast<double>(g.frames.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMillisecond);

// Both runs alternating within each iteration, so that a shared machine's load weighs on
// both alike: ratio is the goal's measure (at most 1.5).
void BM_EvaluateOverHandWritten(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    Graph& g = graph();
    const Compiled compiled(g);
    clock::duration evaluated{}, handWritten{};
    for (auto _ : state) {
        const auto start = clock::now();
        for (auto& frame : g.frames) evaluateFrame(compiled, g, frame);
        benchmark::DoNotOptimize(g.frames.data());
        const auto middle = clock::now();
        for (auto& frame : g.frames) handWrittenFrame(g, frame);
        benchmark::DoNotOptimize(g.frames.data());
        evaluated += middle - start;
        handWritten += clock::now() - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kNodes * static_cast<double>(g.frames.size());
    const auto ns = [&](clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / calls; };
    state.counters["ns_per_call"] = ns(evaluated);
    state.counters["hand_ns_per_call"] = ns(handWritten);
    state.counters["ratio"] = ns(evaluated) / ns(handWritten);
}
BENCHMARK(BM_EvaluateOverHandWritten)->Unit(benchmark::kMillisecond);

// The frames in parallel on state.range(0) threads; compare 16 with 1.
void BM_EvaluateThreads(benchmark::State& state) {
    Graph& g = graph();
    const Compiled compiled(g);
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tbb::parallel_for(std::size_t{0}, g.frames.size(),
                          [&](std::size_t f) { evaluateFrame(compiled, g, g.frames[f]); });
        benchmark::DoNotOptimize(g.frames.data());
    }
    const double calls = static_cast<double>(state.iterations()) * kNodes * static_cast<double>(g.frames.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateThreads)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
