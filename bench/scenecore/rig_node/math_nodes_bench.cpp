// Cost of one call of a node of the math families over varied inputs: one compiled node per
// type, evaluated over many frames of random values. Goal: at most 0.14 µs per call on one
// thread, so that several such nodes per bone stay inside the frame budget, and no allocation.

#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>
#include <boost/container/pmr/monotonic_buffer_resource.hpp>

#include "common/math/rotation.h"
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

int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 16 : 4096;
}

void leaf_types(const node_type& node, std::vector<std::size_t>& out) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        out.push_back(leaf->type);
    } else {
        for (const auto& child : std::get<1>(node)) leaf_types(child.node, out);
    }
}

node_type instance(const node_type& node, std::deque<DataId>& ids) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        Leaf bound{ids.front(), leaf->type};
        ids.pop_front();
        return bound;
    }
    std::vector<tree<Leaf>> children;
    for (const auto& child : std::get<1>(node)) children.push_back({child.name, instance(child.node, ids)});
    return children;
}

// One node of the named type bound to its own data, with frames of random input values.
struct Bench {
    model::Topology topology;
    common::GenericId<model::ModelObject> object{Guid::generateGuid()};
    std::vector<model::Data_value_storage> frames;
    model::Data_value_storage statics;
    boost::container::pmr::monotonic_buffer_resource resource;
    rig_node::Rig_fn fn;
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

    explicit Bench(const char* name) {
        topology.objects().insert({object, "A", "Joint"});
        const auto& entry = rig_node::Factory::instance().at(name);
        std::vector<std::size_t> in_types, out_types;
        leaf_types(entry.input_tree.node, in_types);
        leaf_types(entry.output_tree.node, out_types);
        std::deque<DataId> ins, outs;
        for (std::size_t type : in_types) ins.push_back(add(type));
        for (std::size_t type : out_types) outs.push_back(add(type));
        const tree<Leaf> input{"", instance(entry.input_tree.node, ins)};
        const tree<Leaf> output{"", instance(entry.output_tree.node, outs)};
        rig_node::Arena arena(&resource);
        fn = entry.generator(topology, input, output, arena);
        statics = model::statics_prototype(topology);
        frames.assign(static_cast<std::size_t>(frameCount()), model::animation_frame_prototype(topology));
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        const auto v3 = [&] { return Eigen::Vector3f(value(random), value(random), value(random)); };
        for (auto& frame : frames) {
            for (auto& v : model::values<float>(frame)) v = 1.f + std::abs(value(random));
            for (auto& v : model::values<Eigen::Vector3f>(frame)) v = v3();
            for (auto& v : model::values<math::Rotation>(frame)) v = math::Rotation(v3());
            for (auto& v : model::values<Eigen::Quaternionf>(frame)) {
                v = Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
            }
            for (auto& v : model::values<Eigen::Matrix4f>(frame)) {
                v = Eigen::Matrix4f::Random() + 3.f * Eigen::Matrix4f::Identity();
            }
        }
    }
};

void BM_NodeCall(benchmark::State& state, const char* name) {
    Bench bench(name);
    const rig_node::Rig_context context;
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocationCount();
        for (auto& frame : bench.frames) {
            const model::Data_value_source source{
                model::Data_value_view(bench.statics), model::Data_value_view(frame), {}};
            const model::Data_value_sink sink{nullptr, &frame, nullptr};
            bench.fn(source, sink, context);
        }
        allocations += test_support::allocationCount() - before;
        benchmark::DoNotOptimize(bench.frames.data());
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(bench.frames.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK_CAPTURE(BM_NodeCall, LookAtRotation, "LookAtRotation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, AxisTwist, "AxisTwist")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, TransformsDifference, "TransformsDifference")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, TransformsDifferenceQuaternion, "TransformsDifferenceQuaternion")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, QuaternionToRotation, "QuaternionToRotation")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, RotationToQuaternion, "RotationToQuaternion")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, InverseMatrix4f, "InverseMatrix4f")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, SpheresIntersectionSafe, "SpheresIntersectionSafe")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, ToDipoleCoordinates, "ToDipoleCoordinates")->Unit(benchmark::kMicrosecond);

}  // namespace
