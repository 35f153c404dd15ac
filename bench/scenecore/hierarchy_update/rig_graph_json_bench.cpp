// The rig graph of a scene of 200 objects (10,000 functions, 2,000 setting functions, 40,000
// connections, most of them through two levels of group pins): its conversion into update
// descriptions against a copy of the graph, its JSON writing against RapidJSON writing the
// same text, and its JSON reading against RapidJSON parsing that text, each pair timed in one
// run. Goals (counter ratio): convert at most 2 copies, save at most 1.5 and load at most 3
// times RapidJSON.

#include "common/json/archive_members.h"
// The archive configuration first.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <rapidjson/istreamwrapper.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"

namespace {

namespace hu = domain::hierarchy_update;
using domain::index::Sequence;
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

double seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0. : v[v.size() / 2];
}

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}

// Per object: functions 0-29 read a data of the object's group through an input pin of the
// outer and of the inner group and write a data node of the inner group; functions 30-49 read
// such a node and write a data node of the outer group through an output pin of the inner
// group; 10 "Not" setting functions of the object's "is key" property switch functions 0-9.
constexpr int kFunctions = 50;
constexpr int kPinned = 30;
constexpr int kSettingFunctions = 10;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

Eigen::Vector2i at(int i) {
    return Eigen::Vector2i(40 * (i % 10), -30 * (i / 10));
}

Topology build(int objects) {
    Topology topology;
    auto& rig = topology.hierarchyUpdate();
    rig = hu::HierarchyUpdate::withRootGroup("root");
    const auto& copy = domain::scene::rig_node::Factory::instance().at("CopyFloat");
    const auto& notType = domain::setting_node::Factory::instance().at("Not").description;
    hu::Group root = rig.groupById(rig.root_group_id);
    rig.groups.clear();
    const auto dataNode = [&](hu::Group& group, int i) {
        hu::RegularData record;
        record.id = newId<hu::DataId>();
        record.group = group.id;
        record.position = at(i);
        rig.datas.insert(record);
        group.nodes.insert(hu::NodeId(record.id));
        return record.id;
    };
    std::vector<hu::Connection> connections;
    std::vector<hu::Group> groups;
    for (int o = 0; o < objects; ++o) {
        const auto object = newId<hu::ObjectId>();
        topology.objects().insert({object, fmt::format("object{}", o), "Joint"});
        hu::Group group(fmt::format("object{}", o), newId<hu::GroupId>());
        hu::Group outer("outer", newId<hu::GroupId>());
        hu::Group inner("inner", newId<hu::GroupId>());
        outer.position = at(1);
        inner.position = at(2);
        rig.objects.insert(hu::Object{object, group.id});
        root.nodes.insert(hu::NodeId(object));
        group.nodes.insert(hu::NodeId(outer.id));
        outer.nodes.insert(hu::NodeId(inner.id));
        std::vector<hu::HyperedgeId> functions;
        std::vector<hu::DataId> written;
        for (int f = 0; f < kFunctions; ++f) {
            hu::RegularFunction function(fmt::format("copy{}", f), newId<hu::HyperedgeId>(), "CopyFloat", true, at(f));
            function.input = copy.input_tree;
            function.output = copy.output_tree;
            rig.regular_functions.insert(function);
            inner.nodes.insert(hu::NodeId(function.hyperedge_id));
            functions.push_back(function.hyperedge_id);
            const hu::RegularFunctionAttributeId in{function.hyperedge_id, "in"};
            const hu::RegularFunctionAttributeId out{function.hyperedge_id, "result"};
            if (f < kPinned) {
                const Guid outerPin = Guid::generateGuid();
                const Guid innerPin = Guid::generateGuid();
                outer.inputs.insert(hu::Group::Attribute{outerPin, fmt::format("in{}", f)});
                inner.inputs.insert(hu::Group::Attribute{innerPin, fmt::format("in{}", f)});
                connections.push_back(
                    {hu::RegularDataAttributeId{dataNode(group, f)}, hu::GroupAttributeId{outer.id, outerPin}});
                connections.push_back(
                    {hu::GroupAttributeId{outer.id, outerPin}, hu::GroupAttributeId{inner.id, innerPin}});
                connections.push_back({hu::GroupAttributeId{inner.id, innerPin}, in});
                written.push_back(dataNode(inner, f));
                connections.push_back({out, hu::RegularDataAttributeId{written.back()}});
            } else {
                const Guid pin = Guid::generateGuid();
                inner.outputs.insert(hu::Group::Attribute{pin, fmt::format("out{}", f)});
                connections.push_back({hu::RegularDataAttributeId{written[static_cast<std::size_t>(f - kPinned)]}, in});
                connections.push_back({out, hu::GroupAttributeId{inner.id, pin}});
                connections.push_back(
                    {hu::GroupAttributeId{inner.id, pin}, hu::RegularDataAttributeId{dataNode(outer, f)}});
            }
        }
        for (int s = 0; s < kSettingFunctions; ++s) {
            hu::SettingFunction function;
            function.id = Guid::generateGuid();
            function.name = fmt::format("not{}", s);
            function.function_name = "Not";
            function.inputs = notType.inputs;
            function.outputs = notType.outputs;
            function.output_ids = {Guid::generateGuid()};
            function.position = at(s);
            rig.setting_functions.insert(function);
            const hu::SettingFunctionId id(function.id);
            inner.nodes.insert(hu::NodeId(id));
            connections.push_back({hu::ExternalPropertyAttributeId{{inner.id.guid()}, hu::ExternalProperty::IsKey},
                                   hu::SettingFunctionAttributeId{id, 0, 0}});
            connections.push_back({hu::SettingFunctionAttributeId{id, 0, 0},
                                   hu::ActivityAttributeId{functions[static_cast<std::size_t>(s)]}});
        }
        groups.push_back(std::move(group));
        groups.push_back(std::move(outer));
        groups.push_back(std::move(inner));
    }
    rig.groups.insert(root);
    for (auto& group : groups) rig.groups.insert(std::move(group));
    rig.addConnections(std::move(connections));
    rig.refreshCache();
    return topology;
}

const Topology& scene() {
    static const Topology topology = build(smoke() ? 10 : 200);
    return topology;
}

std::string saveText(const hu::HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        hu::save(archive, update);
    }
    return out.str();
}

void counters(benchmark::State& state, const char* name, const std::vector<double>& times,
              const std::vector<double>& reference) {
    const auto& rig = scene().hierarchyUpdate();
    state.counters["functions"] = static_cast<double>(rig.regular_functions.size());
    state.counters["setting_functions"] = static_cast<double>(rig.setting_functions.size());
    state.counters["connections"] = static_cast<double>(rig.connections.size());
    state.counters[std::string(name) + "_ms"] = median(times) * 1e3;
    state.counters["reference_ms"] = median(reference) * 1e3;
    state.counters["ratio"] = median(times) / std::max(median(reference), 1e-12);
}

// Conversion into update descriptions against a copy of the stored graph.
void BM_ConvertAgainstACopy(benchmark::State& state) {
    const Topology& topology = scene();
    std::vector<double> times, copies;
    for (auto _ : state) {
        copies.push_back(seconds([&] {
            hu::HierarchyUpdate copy = topology.hierarchyUpdate();
            benchmark::DoNotOptimize(copy.connections.size());
        }));
        times.push_back(seconds([&] { benchmark::DoNotOptimize(hu::convert(topology).size()); }));
        state.SetIterationTime(times.back());
    }
    const auto descriptions = hu::convert(topology);
    std::size_t edges = 0, settingEdges = 0, leaves = 0;
    for (const auto& d : descriptions.get<Sequence>()) {
        edges += d.hypergraph_edges.size();
        settingEdges += d.setting_edges.size();
        leaves += d.setting_leaves.size();
    }
    state.counters["descriptions"] = static_cast<double>(descriptions.size());
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["setting_edges"] = static_cast<double>(settingEdges);
    state.counters["setting_leaves"] = static_cast<double>(leaves);
    counters(state, "convert", times, copies);
}
BENCHMARK(BM_ConvertAgainstACopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(smoke() ? 1 : 21);

// save into a string stream against RapidJSON's writer of the archive's layout writing the
// same document into the same kind of stream; same_text says the two texts are equal.
void BM_SaveAgainstRapidJson(benchmark::State& state) {
    const auto& rig = scene().hierarchyUpdate();
    const std::string text = saveText(rig);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    const auto rapidText = [&] {
        std::ostringstream out;
        rapidjson::OStreamWrapper stream(out);
        rapidjson::PrettyWriter<rapidjson::OStreamWrapper> writer(stream);
        writer.SetIndent(' ', 4);
        document.Accept(writer);
        return out.str();
    };
    std::vector<double> times, reference;
    for (auto _ : state) {
        reference.push_back(seconds([&] { benchmark::DoNotOptimize(rapidText().size()); }));
        times.push_back(seconds([&] { benchmark::DoNotOptimize(saveText(rig).size()); }));
        state.SetIterationTime(times.back());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["same_text"] = rapidText() == text ? 1 : 0;
    counters(state, "save", times, reference);
}
BENCHMARK(BM_SaveAgainstRapidJson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(smoke() ? 1 : 7);

// load from a string stream into an empty graph against RapidJSON parsing the same text from
// the same kind of stream with the archive's parse flags.
void BM_LoadAgainstRapidJson(benchmark::State& state) {
    const std::string text = saveText(scene().hierarchyUpdate());
    std::vector<double> times, reference;
    for (auto _ : state) {
        reference.push_back(seconds([&] {
            std::istringstream in(text);
            rapidjson::IStreamWrapper stream(in);
            rapidjson::Document document;
            document.ParseStream(stream);
            benchmark::DoNotOptimize(document.MemberCount());
        }));
        times.push_back(seconds([&] {
            std::istringstream in(text);
            cereal::JSONInputArchive archive(in);
            hu::HierarchyUpdate update;
            hu::load(archive, update);
            benchmark::DoNotOptimize(update.connections.size());
        }));
        state.SetIterationTime(times.back());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    counters(state, "load", times, reference);
}
BENCHMARK(BM_LoadAgainstRapidJson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(smoke() ? 1 : 7);

}  // namespace
