#pragma once

// One compiled node of a registered type bound to its own data over many frames, and the timed
// loop that calls it once per frame: the harness of the per-family node call benchmarks.

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/container/pmr/monotonic_buffer_resource.hpp>

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/rig_context.h"
#include "scenecore/support/allocation_counter.h"

namespace node_bench {

using namespace domain::scene;
using rig_node::Leaf;
using rig_node::tree;
using DataId = common::GenericId<model::Data>;
using node_type = tree<Leaf>::node_type;

// The element count of each array port, inputs then outputs, in port order.
using ArraySizes = std::deque<std::size_t>;

inline int frameCount() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr ? 16 : 4096;
}

// The node of the named type bound to fresh Animation data (arrays sized from sizes), with
// frames of zero values for the caller to fill.
struct NodeUnderTest {
    model::Topology topology;
    common::GenericId<model::ModelObject> object{Guid::generateGuid()};
    std::vector<model::Data_value_storage> frames;
    model::Data_value_storage statics;
    boost::container::pmr::monotonic_buffer_resource resource;
    rig_node::Rig_fn fn;
    int count = 0;

    NodeUnderTest(const char* name, ArraySizes sizes) {
        topology.objects().insert({object, "A", "Joint"});
        const auto& entry = rig_node::Factory::instance().at(name);
        const tree<Leaf> input{"", bind(entry.input_tree.node, sizes)};
        const tree<Leaf> output{"", bind(entry.output_tree.node, sizes)};
        rig_node::Arena arena(&resource);
        fn = entry.generator(topology, input, output, arena);
        statics = model::statics_prototype(topology);
        frames.assign(static_cast<std::size_t>(frameCount()), model::animation_frame_prototype(topology));
    }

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

    // Leaves take the next id of their type, each array the next count of sizes (none left: empty).
    node_type bind(const node_type& node, ArraySizes& sizes) {
        if (const auto* leaf = std::get_if<0>(&node)) return Leaf{add(leaf->type), leaf->type};
        if (const auto* list = std::get_if<1>(&node)) {
            std::vector<tree<Leaf>> children;
            for (const auto& child : *list) children.push_back({child.name, bind(child.node, sizes)});
            return children;
        }
        auto vec = std::get<2>(node);
        std::size_t n = 0;
        if (!sizes.empty()) {
            n = sizes.front();
            sizes.pop_front();
        }
        for (std::size_t i = 0; i < n; ++i) vec.items.push_back(bind(*vec.element, sizes));
        return vec;
    }
};

// Calls the node once per frame per iteration; reports ns per call and the allocations made.
inline void runNodeCalls(benchmark::State& state, NodeUnderTest& node) {
    const rig_node::Rig_context context;
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocationCount();
        for (auto& frame : node.frames) {
            const model::Data_value_source source{
                model::Data_value_view(node.statics), model::Data_value_view(frame), {}};
            const model::Data_value_sink sink{nullptr, &frame, nullptr};
            node.fn(source, sink, context);
        }
        allocations += test_support::allocationCount() - before;
        benchmark::DoNotOptimize(node.frames.data());
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(node.frames.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
}

}  // namespace node_bench
