#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/rig_node/ports.h"
#include "node_world.h"

namespace rig_node_test {
namespace {

const rig_node::Factory::Entry& entry(const std::string& name) {
    return rig_node::Factory::instance().at(name);
}

// A "SinFloat" node on Animation data: in, result, and an untouched neighbour.
struct SinWorld : NodeWorld {
    DataId in = add(2), result = add(2), other = add(2);
    SinWorld() { shape(); }
    rig_node::Rig_fn generate() {
        std::deque<DataId> ins{in}, outs{result};
        const auto input = instance(entry("SinFloat").input_tree, 0, ins);
        const auto output = instance(entry("SinFloat").output_tree, 0, outs);
        return entry("SinFloat").generator(topology, input, output, arena);
    }
};

TEST(RigNodeGeneration, SinWritesItsResultSlotAndNothingElse) {
    SinWorld w;
    w.set(w.in, 0.5f);
    w.set(w.other, 7.f);
    const auto before = w.frame;
    w.generate()(w.source(), w.sink(), w.context);
    EXPECT_EQ(w.get<float>(w.result), std::sin(0.5f));
    auto expected = before;
    model::values<float>(expected)[w.rank(w.result)] = std::sin(0.5f);
    EXPECT_EQ(model::values<float>(expected), model::values<float>(w.frame));
}

TEST(RigNodeGeneration, NullIdFailsWithDataNotFound) {
    NodeWorld w;
    const DataId result = w.add(2);
    w.shape();
    std::deque<DataId> ins{DataId{}}, outs{result};
    const auto input = NodeWorld::instance(entry("SinFloat").input_tree, 0, ins);
    const auto output = NodeWorld::instance(entry("SinFloat").output_tree, 0, outs);
    try {
        entry("SinFloat").generator(w.topology, input, output, w.arena);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), fmt::format("data({}) not found", DataId{}));
    }
}

TEST(RigNodeGeneration, EmptyAverageBindsAnEmptySpanAndGivesNaN) {
    NodeWorld w;
    const DataId result = w.add(2);
    w.shape();
    std::deque<DataId> ins, outs{result};
    const auto input = NodeWorld::instance(entry("AverageFloat").input_tree, 0, ins);
    const auto output = NodeWorld::instance(entry("AverageFloat").output_tree, 0, outs);
    const auto fn = entry("AverageFloat").generator(w.topology, input, output, w.arena);
    // The state is the span (pointer, count) of the operands followed by the result port.
    const auto* operands = static_cast<const std::span<rig_node::input_t<float>>*>(fn.state);
    EXPECT_EQ(operands->size(), 0u);
    EXPECT_EQ(operands->data(), nullptr);
    fn(w.source(), w.sink(), w.context);
    EXPECT_TRUE(std::isnan(w.get<float>(result)));
}

TEST(RigNodeGeneration, StaticOutputWithoutStaticSinkFails) {
    NodeWorld w;
    const DataId in = w.add(2), result = w.add(2, Mode::Static);
    w.shape();
    std::deque<DataId> ins{in}, outs{result};
    const auto input = NodeWorld::instance(entry("CopyFloat").input_tree, 0, ins);
    const auto output = NodeWorld::instance(entry("CopyFloat").output_tree, 0, outs);
    const auto fn = entry("CopyFloat").generator(w.topology, input, output, w.arena);
    try {
        fn(w.source(), w.sink(), w.context);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Data sink for mode 'static' not available");
    }
}

TEST(RigNodeGeneration, RankOutOfRangeThrowsAndLeavesResult) {
    // Items 0 and 1 in range; the storage then shrinks so that item 2 falls outside.
    for (const std::string name : {"SumFloat", "MultFloat", "AverageFloat"}) {
        NodeWorld w;
        const DataId result = w.add(2);
        std::deque<DataId> ins{w.add(2), w.add(2), w.add(2)}, outs{result};
        w.shape();
        const auto input = NodeWorld::instance(entry(name).input_tree, 3, ins);
        const auto output = NodeWorld::instance(entry(name).output_tree, 0, outs);
        const auto fn = entry(name).generator(w.topology, input, output, w.arena);
        w.set(result, 42.f);
        model::values<float>(w.frame).resize(3);
        EXPECT_THROW(fn(w.source(), w.sink(), w.context), std::out_of_range) << name;
        EXPECT_EQ(w.get<float>(result), 42.f) << name;
    }
}

TEST(RigNodeGeneration, BoolRankOutOfRangeNamesTheVector) {
    NodeWorld w;
    const DataId in = w.add(0), result = w.add(0);
    w.shape();
    std::deque<DataId> ins{in}, outs{result};
    const auto fn = entry("CopyBool")
                        .generator(w.topology, NodeWorld::instance(entry("CopyBool").input_tree, 0, ins),
                                   NodeWorld::instance(entry("CopyBool").output_tree, 0, outs), w.arena);
    model::values<bool>(w.frame).clear();
    try {
        fn(w.source(), w.sink(), w.context);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "vector::at out of range");
    }
}

// A list whose length differs from the bound struct neither reads nor writes unbound ports:
// generation refuses it, naming the node type and where the list is.
TEST(RigNodeGeneration, ListOfWrongLengthIsRefusedByTypeAndPosition) {
    struct Case {
        const char* name;
        std::size_t extra_inputs;
        std::string message;
    };
    const std::vector<Case> cases{
        {"SinFloat", 1, "rig node 'SinFloat': input list has 2 subtrees where 1 are expected"},
        {"WeightedAverageFloat", 0,
         "rig node 'WeightedAverageFloat': input list at 'operands[1]' has 1 subtrees where 2 are expected"},
    };
    for (const auto& c : cases) {
        NodeWorld w;
        const DataId result = w.add(2);
        std::deque<DataId> ins{w.add(2), w.add(2), w.add(2), w.add(2)}, outs{result};
        w.shape();
        auto input = NodeWorld::instance(entry(c.name).input_tree, 2, ins);
        auto& list = std::get<1>(input.node);
        if (c.extra_inputs) list.push_back(list.front());
        if (auto* vec = std::get_if<2>(&list.front().node)) std::get<1>(vec->items[1]).pop_back();
        const auto output = NodeWorld::instance(entry(c.name).output_tree, 0, outs);
        try {
            entry(c.name).generator(w.topology, input, output, w.arena);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(RigNodeGeneration, WrongAlternativeIsBadVariantAccess) {
    NodeWorld w;
    const DataId in = w.add(2), result = w.add(2);
    w.shape();
    const tree<Leaf> leafRoot{"", Leaf{in, 2}};
    const tree<Leaf> output{"", std::vector<tree<Leaf>>{{"result", Leaf{result, 2}}}};
    EXPECT_THROW(entry("SinFloat").generator(w.topology, leafRoot, output, w.arena), std::bad_variant_access);
    const tree<Leaf> arrayForLeaf{"", std::vector<tree<Leaf>>{{"in", tree<Leaf>::vec_type{}}}};
    EXPECT_THROW(entry("SinFloat").generator(w.topology, arrayForLeaf, output, w.arena), std::bad_variant_access);
}

// One function run for many frames at once on 16 threads equals the sequential run.
TEST(RigNodeGeneration, ConcurrentFramesEqualSequentialFrames) {
    NodeWorld w;
    std::deque<DataId> ins, outs;
    for (int i = 0; i < 4; ++i) ins.push_back(w.add(2));
    const DataId result = w.add(2);
    outs.push_back(result);
    w.shape();
    const auto input = NodeWorld::instance(entry("SumFloat").input_tree, 4, ins);
    const auto output = NodeWorld::instance(entry("SumFloat").output_tree, 0, outs);
    const auto fn = entry("SumFloat").generator(w.topology, input, output, w.arena);
    constexpr int frames = 256;
    std::vector<model::Data_value_storage> sequential(frames, w.frame);
    for (int f = 0; f < frames; ++f) {
        auto& values = model::values<float>(sequential[static_cast<std::size_t>(f)]);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::sin(static_cast<float>(f * 7 + i));
    }
    auto concurrent = sequential;
    const auto run = [&](model::Data_value_storage& frame) {
        fn({model::Data_value_view(w.statics), model::Data_value_view(frame), {}}, {nullptr, &frame, nullptr},
           w.context);
    };
    for (auto& frame : sequential) run(frame);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            for (int f = t; f < frames; f += 16) run(concurrent[static_cast<std::size_t>(f)]);
        });
    }
    for (auto& thread : threads) thread.join();
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<std::size_t>(f);
        EXPECT_EQ(model::values<float>(sequential[i]), model::values<float>(concurrent[i])) << f;
    }
}

}  // namespace
}  // namespace rig_node_test
