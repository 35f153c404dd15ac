// Cost of one call of a limb, neck, corrective or matrix node over varied inputs: one compiled
// node per type, evaluated over many frames of random values. Goals: at most 0.5 µs per call
// on one thread (a fifth of the per-bone budget), at most 0.14 µs for the one-formula nodes,
// and no allocation.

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

// The element count of each array port, inputs then outputs, in port order.
using ArraySizes = std::deque<std::size_t>;

// Binds a description to fresh data: leaves take the next id of their type, each array the
// next count of sizes.
struct Binder {
    model::Topology& topology;
    common::GenericId<model::ModelObject> object;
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

    node_type bind(const node_type& node, ArraySizes& sizes) {
        if (const auto* leaf = std::get_if<0>(&node)) return Leaf{add(leaf->type), leaf->type};
        if (const auto* list = std::get_if<1>(&node)) {
            std::vector<tree<Leaf>> children;
            for (const auto& child : *list) children.push_back({child.name, bind(child.node, sizes)});
            return children;
        }
        auto vec = std::get<2>(node);
        const std::size_t n = sizes.front();
        sizes.pop_front();
        for (std::size_t i = 0; i < n; ++i) vec.items.push_back(bind(*vec.element, sizes));
        return vec;
    }
};

// A rigid transform: a random rotation and a translation.
Eigen::Matrix4f rigid(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-1.f, 1.f);
    const Eigen::Quaternionf q =
        Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
    Eigen::Matrix4f m = Eigen::Matrix4f::Identity();
    m.topLeftCorner<3, 3>() = q.toRotationMatrix();
    m.topRightCorner<3, 1>() = Eigen::Vector3f(value(random), value(random), value(random));
    return m;
}

// One node of the named type bound to its own data, with frames of random input values:
// vectors and angles in ±1.5, floats in (0.05, 0.95) (parameters, weights and lengths alike),
// the integer ports 1, rigid transforms for matrices.
struct Bench {
    model::Topology topology;
    common::GenericId<model::ModelObject> object{Guid::generateGuid()};
    std::vector<model::Data_value_storage> frames;
    model::Data_value_storage statics;
    boost::container::pmr::monotonic_buffer_resource resource;
    rig_node::Rig_fn fn;

    Bench(const char* name, ArraySizes sizes) {
        topology.objects().insert({object, "A", "Joint"});
        const auto& entry = rig_node::Factory::instance().at(name);
        Binder binder{topology, object};
        const tree<Leaf> input{"", binder.bind(entry.input_tree.node, sizes)};
        const tree<Leaf> output{"", binder.bind(entry.output_tree.node, sizes)};
        rig_node::Arena arena(&resource);
        fn = entry.generator(topology, input, output, arena);
        statics = model::statics_prototype(topology);
        frames.assign(static_cast<std::size_t>(frameCount()), model::animation_frame_prototype(topology));
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        std::uniform_real_distribution<float> unit(0.05f, 0.95f);
        const auto v3 = [&] { return Eigen::Vector3f(value(random), value(random), value(random)); };
        for (auto& frame : frames) {
            for (auto& v : model::values<int>(frame)) v = 1;
            for (auto& v : model::values<bool>(frame)) v = (random() & 1) != 0;
            for (auto& v : model::values<float>(frame)) v = unit(random);
            for (auto& v : model::values<Eigen::Vector3f>(frame)) v = v3();
            for (auto& v : model::values<math::Rotation>(frame)) v = math::Rotation(v3());
            for (auto& v : model::values<Eigen::Quaternionf>(frame)) {
                v = Eigen::Quaternionf(value(random), value(random), value(random), value(random)).normalized();
            }
            for (auto& v : model::values<Eigen::Matrix4f>(frame)) v = rigid(random);
        }
    }
};

void BM_NodeCall(benchmark::State& state, const char* name, ArraySizes sizes) {
    Bench bench(name, std::move(sizes));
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

BENCHMARK_CAPTURE(BM_NodeCall, NodeControllersByDirection, "NodeControllersByDirection", {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, FromDirectionControllerGlobalPosition, "FromDirectionControllerGlobalPosition", {})
    ->Unit(benchmark::kMicrosecond);
// Six points: five segments, five additional points and offsets, four interior points.
BENCHMARK_CAPTURE(BM_NodeCall, ChainDirectionByPoints, "ChainDirectionByPoints", {6, 5, 5, 4})
    ->Unit(benchmark::kMicrosecond);
// Five joints: five offsets, rotations and parameters in, five positions and rotations out.
BENCHMARK_CAPTURE(BM_NodeCall, IKNeck, "IKNeck", {5, 5, 5, 5, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, CorrectJointsExt, "CorrectJointsExt", {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, CorrectJointsFinger2, "CorrectJointsFinger2", {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NodeCall, Transform3dMatrices, "Transform3dMatrices", {})->Unit(benchmark::kMicrosecond);

}  // namespace
