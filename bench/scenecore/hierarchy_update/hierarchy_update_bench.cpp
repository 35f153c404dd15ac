// Removing objects from the rig graph: closeOutputConnections, then removeObjects, for n
// objects of 10 outputs each. Every output is driven by a float function inside the object and
// feeds a function of the root group and the first input of the next object. Goal: twice the
// objects at most 2.2 times the time (counter ratio_to_half, against n / 2 objects timed in the
// same run; copying the graph is left out), so that no output scans the whole graph.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"

namespace {

namespace hu = domain::hierarchy_update;
using domain::scene::model::Data;
using domain::scene::model::Topology;
// The thread's CPU time: on a shared machine, wall time would count the waits for a core.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};
using Leaf = domain::scene::rig_node::Leaf;
using Tree = domain::scene::rig_node::tree<Leaf>;

constexpr int kOutputs = 10;
constexpr std::size_t kFloat = 2;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

struct Graph {
    Topology topology;
    std::unordered_set<hu::ObjectId> objects;
};

Graph build(int count) {
    Graph g;
    Data zero;
    zero.id = newId<common::GenericId<Data>>();
    zero.name = "0.0";
    zero.mode = Data::Mode::Static;
    zero.type = kFloat;
    g.topology.data().insert(zero);
    auto& rig = g.topology.hierarchyUpdate();
    const hu::GroupId top = rig.root_group_id;
    std::vector<hu::GroupId> roots;
    std::vector<Guid> firstInputs;
    // Placed with one change per group: each change copies the group's node list.
    std::vector<hu::NodeId> topNodes;
    for (int i = 0; i < count; ++i) {
        const auto object = newId<hu::ObjectId>();
        const auto root = newId<hu::GroupId>();
        rig.newGroup("object", root);
        rig.objects.insert(hu::Object{object, root});
        topNodes.push_back(object);
        const Guid input = Guid::generateGuid();
        rig.modify(root, [&](hu::Group& group) {
            group.inputs.get<domain::index::Sequence>().push_back({input, "in"});
            for (int o = 0; o < kOutputs; ++o) {
                group.outputs.get<domain::index::Sequence>().push_back({Guid::generateGuid(), std::to_string(o)});
            }
        });
        roots.push_back(root);
        firstInputs.push_back(input);
        g.objects.insert(object);
    }
    for (int i = 0; i < count; ++i) {
        const hu::GroupId root = roots[static_cast<std::size_t>(i)];
        std::vector<Guid> outputs;
        for (const auto& port : rig.groupById(root).outputs.get<domain::index::Sequence>()) outputs.push_back(port.id);
        std::vector<hu::NodeId> rootNodes;
        for (const Guid& output : outputs) {
            hu::RegularFunction producer("producer", newId<hu::HyperedgeId>(), "Make");
            producer.output = {"", std::vector<Tree>{{"out", Leaf{{}, kFloat}}}};
            rig.regular_functions.insert(producer);
            rootNodes.push_back(producer.hyperedge_id);
            const hu::HyperedgeId consumer = newId<hu::HyperedgeId>();
            rig.regular_functions.insert(hu::RegularFunction("consumer", consumer, "Copy"));
            topNodes.push_back(consumer);
            const hu::GroupAttributeId port{root, output};
            rig.addConnection({hu::RegularFunctionAttributeId{producer.hyperedge_id, "out"}, port});
            rig.addConnection({port, hu::RegularFunctionAttributeId{consumer, "in"}});
            const auto next = static_cast<std::size_t>((i + 1) % count);
            rig.addConnection({port, hu::GroupAttributeId{roots[next], firstInputs[next]}});
        }
        rig.modify(root, [&](hu::Group& group) { group.nodes.insert(rootNodes.begin(), rootNodes.end()); });
    }
    rig.modify(top, [&](hu::Group& group) { group.nodes.insert(topNodes.begin(), topNodes.end()); });
    rig.refreshCache();
    return g;
}

struct Seconds {
    double close = 0.;
    double remove = 0.;
    double total() const { return close + remove; }
};

// One close and removal of every object on a fresh copy.
Seconds closeAndRemove(const Graph& prototype) {
    Topology topology = prototype.topology;
    const std::vector<std::byte> settings;
    const auto start = Clock::now();
    hu::closeOutputConnections(topology, settings, prototype.objects);
    const auto closed = Clock::now();
    topology.hierarchyUpdate().removeObjects(prototype.objects);
    const auto removed = Clock::now();
    benchmark::DoNotOptimize(topology.hierarchyUpdate().connections.size());
    return {std::chrono::duration<double>(closed - start).count(),
            std::chrono::duration<double>(removed - closed).count()};
}

void BM_CloseOutputConnectionsThenRemoveObjects(benchmark::State& state) {
    const bool smoke = std::getenv("VK_BENCH_SMOKE") != nullptr;
    const int count = static_cast<int>(state.range(0)) / (smoke ? 10 : 1);
    const Graph whole = build(count);
    const Graph half = build(count / 2);
    // One untimed run of each first, so that neither size pays for growing the heap.
    closeAndRemove(half);
    closeAndRemove(whole);
    // The sizes are timed in blocks of a few runs taken in turn: blocks keep each size's runs
    // from sharing the caches with the other's, and taking turns puts both under the same
    // load of a shared machine.
    constexpr int kBlock = 3;
    std::vector<Seconds> halfTimes, wholeTimes;
    for (auto _ : state) {
        for (int i = 0; i < (smoke ? 1 : kBlock); ++i) halfTimes.push_back(closeAndRemove(half));
        double spent = 0.;
        for (int i = 0; i < (smoke ? 1 : kBlock); ++i) {
            wholeTimes.push_back(closeAndRemove(whole));
            spent += wholeTimes.back().total();
        }
        state.SetIterationTime(spent / (smoke ? 1 : kBlock));
    }
    // Medians: on a loaded machine the least time of a handful of runs swings more than they do.
    const auto median = [](const std::vector<Seconds>& runs, double (*part)(const Seconds&)) {
        std::vector<double> v;
        for (const Seconds& run : runs) v.push_back(part(run));
        std::sort(v.begin(), v.end());
        return std::max(v[v.size() / 2], 1e-12);
    };
    const auto least = [](const std::vector<Seconds>& runs) {
        double best = std::numeric_limits<double>::infinity();
        for (const Seconds& run : runs) best = std::min(best, run.total());
        return std::max(best, 1e-12);
    };
    double (*const total)(const Seconds&) = [](const Seconds& s) { return s.total(); };
    double (*const close)(const Seconds&) = [](const Seconds& s) { return s.close; };
    double (*const remove)(const Seconds&) = [](const Seconds& s) { return s.remove; };
    state.counters["objects"] = count;
    state.counters["us_per_object"] = median(wholeTimes, total) / count * 1e6;
    state.counters["close_ms"] = median(wholeTimes, close) * 1e3;
    state.counters["remove_ms"] = median(wholeTimes, remove) * 1e3;
    // The goal: at most 2.2.
    state.counters["ratio_to_half"] = median(wholeTimes, total) / median(halfTimes, total);
    state.counters["least_ratio_to_half"] = least(wholeTimes) / least(halfTimes);
    state.counters["close_ratio"] = median(wholeTimes, close) / median(halfTimes, close);
    state.counters["remove_ratio"] = median(wholeTimes, remove) / median(halfTimes, remove);
}
BENCHMARK(BM_CloseOutputConnectionsThenRemoveObjects)
    ->ArgName("objects")
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(std::getenv("VK_BENCH_SMOKE") != nullptr ? 1 : 5);

}  // namespace
