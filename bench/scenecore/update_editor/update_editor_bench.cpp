// A 200-joint rig built through UpdateGroup and connect: 10 limbs of 4 segments of 5 joints,
// three nested group levels with pins on each, one SumFloatBinary per joint adding its limb's data,
// fed through the three pins, to a data of its own and writing a third (200 functions, 610 data, 850 connections).
// Goals, measured in one run: the build with the connection checks at most 3 times the same
// build with them suppressed (counter check_ratio); recalcActives at most 1.5 times
// generate_update alone on the built rig (counter recalc_ratio).
// Grouping: 500 functions of one rig, each fed by its own outside data and feeding two outside
// data (1,500 crossing connections), grouped into a new group and ungrouped again at most 5
// times the direct erase and insert of those 1,500 connections (counter group_ratio).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"

namespace {

using namespace domain::update_editor;
namespace model = domain::scene::model;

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

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct World {
    World() : provider(topology, statics, frames, settings, descriptions, temporary), editor(provider) {
        frames.resize(10);
    }
    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    model::SettingsBuffer settings;
    model::descriptions::Storage descriptions;
    model::Temporary temporary{[](std::uint64_t, model::Data_value_storage&) {}, 1};
    UpdateEditorModelProvider provider;
    UpdateEditor editor;
};

std::shared_ptr<UpdateGroup> subGroup(UpdateGroup& parent, const std::string& name) {
    return std::dynamic_pointer_cast<UpdateGroup>(parent.createGroup(name));
}

// Builds the rig; joints scales the joints per segment.
void buildRig(World& world, int joints, bool checks) {
    world.editor.connectionObserver().suppressCheck(!checks);
    auto rig = world.editor.root()->createObject("Body")->rootGroup();
    for (int l = 0; l < 10; ++l) {
        auto limb = subGroup(*rig, "limb");
        auto source = rig->createRegularData("drive", 1.0f, model::Data::Mode::Animation);
        auto limbIn = limb->addInput("in");
        source->output()->connect(limbIn);
        for (int s = 0; s < 4; ++s) {
            auto segment = subGroup(*limb, "segment");
            auto segmentIn = segment->addInput("in");
            limbIn->otherSide()->connect(segmentIn);
            for (int j = 0; j < joints; ++j) {
                auto joint = subGroup(*segment, "joint");
                auto jointIn = joint->addInput("in");
                segmentIn->otherSide()->connect(jointIn);
                auto sum = joint->createRegularFunction("sum", "SumFloatBinary");
                auto b = joint->createRegularData("b", 0.0f, model::Data::Mode::Animation);
                auto c = joint->createRegularData("c", 0.0f, model::Data::Mode::Animation);
                joint->createRegularData("rest", 0.5f, model::Data::Mode::Static);
                jointIn->otherSide()->connect(sum->input("first"));
                c->output()->connect(sum->input("second"));
                sum->output("result")->connect(b->input());
            }
        }
    }
}

void BM_RigBuildChecksAndActives(benchmark::State& state) {
    const bool smoke = std::getenv("VK_BENCH_SMOKE") != nullptr;
    const int joints = smoke ? 1 : 5;
    const int repeats = smoke ? 1 : 5;
    std::vector<double> checked, unchecked, generate, recalc;
    for (auto _ : state) {
        for (int r = 0; r < repeats; ++r) {
            World a;
            auto start = Clock::now();
            buildRig(a, joints, true);
            checked.push_back(seconds(Clock::now() - start));
            World b;
            start = Clock::now();
            buildRig(b, joints, false);
            unchecked.push_back(seconds(Clock::now() - start));
            // Both timed calls find the rig's records warm.
            benchmark::DoNotOptimize(domain::scene::interpolation::generate_update(a.topology, {}));
            start = Clock::now();
            auto update = domain::scene::interpolation::generate_update(a.topology, {});
            generate.push_back(seconds(Clock::now() - start));
            benchmark::DoNotOptimize(update);
            start = Clock::now();
            a.editor.activeNodes().recalcActives(0, false, false);
            recalc.push_back(seconds(Clock::now() - start));
        }
    }
    state.counters["joints"] = 40 * joints;
    state.counters["checked_ms"] = median(checked) * 1e3;
    state.counters["unchecked_ms"] = median(unchecked) * 1e3;
    state.counters["check_ratio"] = median(checked) / std::max(median(unchecked), 1e-12);
    state.counters["generate_ms"] = median(generate) * 1e3;
    state.counters["recalc_ms"] = median(recalc) * 1e3;
    state.counters["recalc_ratio"] = median(recalc) / std::max(median(generate), 1e-12);
}
BENCHMARK(BM_RigBuildChecksAndActives)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rig to group: functions moved, and the crossing connections of the rig's graph.
struct GroupingRig {
    Group::Nodes moved;
    std::vector<domain::hierarchy_update::Connection> crossing;
    std::shared_ptr<UpdateGroup> rig;
};

GroupingRig buildGroupingRig(World& world, int functions) {
    GroupingRig built;
    built.rig = world.editor.root()->createObject("Body")->rootGroup();
    auto& rig = *built.rig;
    for (int i = 0; i < functions; ++i) {
        auto f = rig.createRegularFunction("f" + std::to_string(i), "CopyFloat");
        auto source = rig.createRegularData("in" + std::to_string(i), 1.0f, model::Data::Mode::Animation);
        built.crossing.push_back({source->output()->id(), f->input("in")->id()});
        for (int k = 0; k < 2; ++k) {
            auto sink = rig.createRegularData(fmt::format("out{}_{}", i, k), 0.0f, model::Data::Mode::Animation);
            built.crossing.push_back({f->output("result")->id(), sink->input()->id()});
        }
        built.moved.insert(f);
    }
    world.editor.update().addConnections(built.crossing);
    return built;
}

void BM_GroupingVersusConnections(benchmark::State& state) {
    const bool smoke = std::getenv("VK_BENCH_SMOKE") != nullptr;
    const int functions = smoke ? 50 : 500;
    const int repeats = smoke ? 1 : 7;
    std::vector<double> direct, grouping, grouped, ratios;
    for (auto _ : state) {
        for (int r = 0; r < repeats; ++r) {
            World world;
            auto built = buildGroupingRig(world, functions);
            auto& graph = world.editor.update();
            // One untimed round first: building the rig leaves the heap full of small freed
            // blocks that the first large allocations would sort out, in whichever step meets
            // them first.
            world.editor.ungroup(built.rig->group(built.moved, "grouped"));
            auto start = Clock::now();
            for (const auto& c : built.crossing) graph.removeConnection(c);
            for (const auto& c : built.crossing) graph.addConnection(c);
            const double d = seconds(Clock::now() - start);
            start = Clock::now();
            auto made = built.rig->group(built.moved, "grouped");
            const double half = seconds(Clock::now() - start);
            world.editor.ungroup(made);
            const double g = seconds(Clock::now() - start);
            grouped.push_back(half);
            if (graph.connections.size() != built.crossing.size()) state.SkipWithError("ungrouping lost connections");
            direct.push_back(d);
            grouping.push_back(g);
            ratios.push_back(g / std::max(d, 1e-12));
        }
    }
    state.counters["functions"] = functions;
    state.counters["crossing"] = 3 * functions;
    state.counters["direct_ms"] = median(direct) * 1e3;
    state.counters["group_ungroup_ms"] = median(grouping) * 1e3;
    state.counters["group_ms"] = median(grouped) * 1e3;
    state.counters["group_ratio"] = median(ratios);
    state.counters["group_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["group_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_GroupingVersusConnections)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
