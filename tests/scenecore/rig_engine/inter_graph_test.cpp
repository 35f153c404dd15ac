#include "rig_engine/inter_graph.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>

#include "support/python_reference.h"

namespace {

using rig_engine::adjacent;
using rig_engine::Frame_mask;
using rig_engine::Inter_frame_node;
using rig_engine::Level;
using rig_engine::make_adjacent;
using rig_engine::not_a_dag;
using Lists = std::vector<std::vector<int>>;

// Frame numbers start at 10 so that numbers and positions differ.
constexpr int kFirstFrame = 10;
int framePosition(int frame) {
    return frame - kFirstFrame;
}

// A frame graph: rig nodes with their inputs and outputs, the frames' active lists, the
// masks and the inter-frame nodes.
struct Graph {
    int frames = 0;
    int data = 0;
    Lists rigInputs;
    Lists rigOutputs;
    // One active list per frame position; frames may share a list.
    std::vector<std::vector<int>> activeLists;
    std::vector<int> activeOf;
    std::vector<Frame_mask> masks;
    std::vector<Inter_frame_node> inter;

    adjacent<int> outputs() const { return make_adjacent(rigOutputs); }
    adjacent<int> readers() const {
        Lists lists(static_cast<std::size_t>(data));
        for (std::size_t r = 0; r < rigInputs.size(); ++r) {
            for (int d : rigInputs[r]) lists[static_cast<std::size_t>(d)].push_back(static_cast<int>(r));
        }
        return make_adjacent(lists);
    }
    std::vector<const std::vector<int>*> active() const {
        std::vector<const std::vector<int>*> result;
        for (int list : activeOf) result.push_back(&activeLists[static_cast<std::size_t>(list)]);
        return result;
    }
    std::vector<const Frame_mask*> maskPointers() const {
        std::vector<const Frame_mask*> result;
        for (const auto& mask : masks) result.push_back(&mask);
        return result;
    }
    Lists roots() const { return rig_engine::make_animation_roots(maskPointers(), inter, framePosition); }
    std::vector<Level> sort(bool findCycle) const {
        return rig_engine::inter_graph_topological_sort(roots(), active(), inter, outputs(), readers(), framePosition,
                                                        findCycle);
    }
    bool isActive(int f, int r) const {
        const auto& list = activeLists[static_cast<std::size_t>(activeOf[static_cast<std::size_t>(f)])];
        return std::find(list.begin(), list.end(), r) != list.end();
    }
};

Frame_mask mask(std::initializer_list<bool> flags) {
    return Frame_mask(flags.begin(), flags.end());
}

int multiWriteIndex(const std::function<void()>& call) {
    try {
        call();
    } catch (const rig_engine::multi_write_error& e) {
        return e.index;
    }
    return -1;
}

TEST(AnimationRootsTest, WithoutMasksThereAreNoRootsWhateverTheInterFrameNodes) {
    const std::vector<Inter_frame_node> inter{{0, {10}, {11}}};
    EXPECT_TRUE(rig_engine::make_animation_roots({}, inter, framePosition).empty());
}

TEST(AnimationRootsTest, RootsAreTheOpenValuesInterFrameNodesDoNotWrite) {
    const Frame_mask f0 = mask({true, true, false}), f1 = mask({true, true, true}), f2 = mask({false, true, true});
    const std::vector<Inter_frame_node> inter{{0, {10}, {11}}, {2, {11}, {12}}, {1, {}, {10, 12}}};
    const auto roots = rig_engine::make_animation_roots({&f0, &f1, &f2}, inter, framePosition);
    EXPECT_EQ(roots, (Lists{{0}, {1, 2}, {}}));
}

TEST(AnimationRootsTest, AWriteToAValueNotOpenDecodesToItsDataAndFrame) {
    const Frame_mask open = mask({true, true, true}), partly = mask({true, false, true});
    struct Case {
        const char* what;
        std::vector<Inter_frame_node> inter;
        int data, frame;
    };
    const Case cases[] = {
        {"one node writes a frame twice", {{1, {10}, {11, 11}}}, 1, 11},
        {"two nodes write one value", {{0, {10}, {11}}, {0, {10}, {12, 11}}}, 0, 11},
        {"the mask flag is clear", {{2, {}, {10}}, {1, {10}, {11}}}, 1, 11},
    };
    for (const auto& c : cases) {
        const int index = multiWriteIndex([&] {
            rig_engine::make_animation_roots({&open, &partly, &open}, c.inter, framePosition);
        });
        ASSERT_GE(index, 0) << c.what;
        EXPECT_EQ(index % 3, c.data) << c.what;
        EXPECT_EQ(index / 3, c.frame) << c.what;
    }
    try {
        rig_engine::make_animation_roots({&open, &partly}, {{1, {}, {11}}}, framePosition);
        FAIL();
    } catch (const rig_engine::multi_write_error& e) {
        EXPECT_STREQ(e.what(), "multi_write_error, 34");
    }
}

// Rig nodes: 0 reads d0 writes d1, 1 reads d1 writes d2, 2 reads nothing writes d3.
Graph chainGraph(int frames) {
    Graph g;
    g.frames = frames;
    g.data = 4;
    g.rigInputs = {{0}, {1}, {}};
    g.rigOutputs = {{1}, {2}, {3}};
    g.activeLists = {{1, 0, 2}};
    g.activeOf.assign(static_cast<std::size_t>(frames), 0);
    g.masks.assign(static_cast<std::size_t>(frames), mask({true, false, false, false}));
    return g;
}

TEST(InterGraphSortTest, WithoutInterFrameNodesOneLevelOrdersEachFrame) {
    const auto levels = chainGraph(3).sort(false);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].rig_nodes, (Lists{{2, 0, 1}, {2, 0, 1}, {2, 0, 1}}));
    EXPECT_EQ(levels[0].inter_frame_waves, (Lists{{}}));
}

TEST(InterGraphSortTest, NoFramesGiveOneLevelWithOneEmptyGroup) {
    const auto levels = chainGraph(0).sort(true);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(levels[0].rig_nodes.empty());
    EXPECT_EQ(levels[0].inter_frame_waves, (Lists{{}}));
}

TEST(InterGraphSortTest, AChainOfInterFrameNodesMakesSuccessiveGroupsAndItsReadersWaitALevel) {
    // d0 is a root at frame 10 only; node 0 fills frame 11 from 10, node 1 frame 12 from 11.
    Graph g = chainGraph(3);
    g.inter = {{0, {10}, {11}}, {0, {11}, {12}}};
    const auto levels = g.sort(true);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].rig_nodes, (Lists{{2, 0, 1}, {2}, {2}}));
    EXPECT_EQ(levels[0].inter_frame_waves, (Lists{{0}, {1}}));
    EXPECT_EQ(levels[1].rig_nodes, (Lists{{}, {0, 1}, {0, 1}}));
    EXPECT_EQ(levels[1].inter_frame_waves, (Lists{{}}));
}

TEST(InterGraphSortTest, InterFrameNodesWritingUnreadValuesEndWithEmptyFrameLists) {
    Graph g = chainGraph(2);
    g.inter = {{3, {10}, {}}};
    const auto levels = g.sort(false);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].inter_frame_waves, (Lists{{0}}));
    EXPECT_EQ(levels[1].rig_nodes, (Lists{{}, {}}));
    EXPECT_EQ(levels[1].inter_frame_waves, (Lists{{}}));
}

TEST(InterGraphSortTest, AnInterFrameNodeWithoutReadsIsNeverScheduled) {
    Graph g = chainGraph(2);
    g.data = 5;
    g.rigInputs.push_back({});
    g.rigOutputs.push_back({});
    for (auto& m : g.masks) m.push_back(true);
    g.inter = {{4, {}, {11}}};
    const auto levels = g.sort(false);
    for (const auto& level : levels) {
        for (const auto& group : level.inter_frame_waves) EXPECT_TRUE(group.empty());
    }
    // A reader of its value waits for ever.
    g.rigInputs[3] = {4};
    g.activeLists[0].push_back(3);
    EXPECT_THROW(g.sort(false), not_a_dag);
}

TEST(InterGraphSortTest, AValueNothingProducesIsNoDag) {
    Graph g = chainGraph(1);
    g.masks[0] = mask({false, false, false, false});
    try {
        g.sort(true);
        FAIL();
    } catch (const not_a_dag& e) {
        EXPECT_STREQ(e.what(), "The graph must be a DAG.");
    }
}

TEST(InterGraphSortTest, TwoRigNodesReadingEachOtherReportTheirCycle) {
    Graph g;
    g.frames = 2;
    g.data = 3;
    g.rigInputs = {{0, 2}, {1}};
    g.rigOutputs = {{1}, {2}};
    g.activeLists = {{0, 1}, {}};
    g.activeOf = {1, 0};
    g.masks = {mask({true, false, false}), mask({true, false, false})};
    try {
        g.sort(true);
        FAIL();
    } catch (const not_a_dag& e) {
        const not_a_dag::Cycle expected{{1, not_a_dag::Data_node{1}},
                                        {1, not_a_dag::Rig_edge{1}},
                                        {1, not_a_dag::Data_node{2}},
                                        {1, not_a_dag::Rig_edge{0}},
                                        {1, not_a_dag::Data_node{1}}};
        EXPECT_EQ(e.cycle, expected);
    }
    try {
        g.sort(false);
        FAIL();
    } catch (const not_a_dag& e) {
        EXPECT_TRUE(e.cycle.empty());
    }
}

// Random frame graphs in which every value read is produced exactly once, so that the sort
// fails exactly when the frame graph has a cycle.
Graph randomGraph(std::mt19937& random) {
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Graph g;
    g.frames = 1 + below(4);
    g.data = 1 + below(6);
    const int rigs = below(6);
    std::vector<int> writer(static_cast<std::size_t>(g.data), -1);
    for (int r = 0; r < rigs; ++r) {
        std::vector<int> inputs, outputs;
        for (int d = 0; d < g.data; ++d) {
            if (below(3) == 0) inputs.push_back(d);
            if (writer[static_cast<std::size_t>(d)] < 0 && below(3) == 0) {
                writer[static_cast<std::size_t>(d)] = r;
                outputs.push_back(d);
            }
        }
        g.rigInputs.push_back(inputs);
        g.rigOutputs.push_back(outputs);
    }
    const int lists = 1 + below(2);
    for (int l = 0; l < lists; ++l) {
        std::vector<int> list;
        for (int r = 0; r < rigs; ++r) {
            if (below(4) != 0) list.push_back(r);
        }
        std::shuffle(list.begin(), list.end(), random);
        g.activeLists.push_back(list);
    }
    for (int f = 0; f < g.frames; ++f) g.activeOf.push_back(below(lists));
    // Open: every value no active rig node writes.
    for (int f = 0; f < g.frames; ++f) {
        Frame_mask m(static_cast<std::size_t>(g.data), true);
        for (int d = 0; d < g.data; ++d) {
            const int w = writer[static_cast<std::size_t>(d)];
            if (w >= 0 && g.isActive(f, w)) m[static_cast<std::size_t>(d)] = false;
        }
        g.masks.push_back(m);
    }
    std::vector<Frame_mask> unclaimed = g.masks;
    for (int d = 0; d < g.data; ++d) {
        const int nodes = below(3);
        for (int n = 0; n < nodes; ++n) {
            Inter_frame_node node{d, {}, {}};
            for (int f = 0; f < g.frames; ++f) {
                if (below(3) == 0) node.read_frames.push_back(kFirstFrame + f);
                auto&& open = unclaimed[static_cast<std::size_t>(f)][static_cast<std::size_t>(d)];
                if (open && below(3) == 0) {
                    open = false;
                    node.write_frames.push_back(kFirstFrame + f);
                }
            }
            if (node.read_frames.empty()) node.read_frames.push_back(kFirstFrame + below(g.frames));
            std::shuffle(node.write_frames.begin(), node.write_frames.end(), random);
            g.inter.push_back(node);
        }
    }
    return g;
}

// Vertex numbering of the frame graph: values, rig nodes per frame, inter-frame nodes.
struct FrameGraph {
    std::vector<std::pair<int, int>> edges;
    int vertices = 0;
};

FrameGraph frameGraph(const Graph& g) {
    const int rigs = static_cast<int>(g.rigInputs.size());
    auto value = [&](int f, int d) { return f * g.data + d; };
    auto rig = [&](int f, int r) { return g.frames * g.data + f * rigs + r; };
    auto inter = [&](int k) { return g.frames * (g.data + rigs) + k; };
    FrameGraph result;
    result.vertices = inter(static_cast<int>(g.inter.size()));
    for (int f = 0; f < g.frames; ++f) {
        for (int r = 0; r < rigs; ++r) {
            if (!g.isActive(f, r)) continue;
            for (int d : g.rigInputs[static_cast<std::size_t>(r)]) result.edges.emplace_back(value(f, d), rig(f, r));
            for (int d : g.rigOutputs[static_cast<std::size_t>(r)]) result.edges.emplace_back(rig(f, r), value(f, d));
        }
    }
    for (std::size_t k = 0; k < g.inter.size(); ++k) {
        const auto& node = g.inter[k];
        for (int x : node.read_frames) {
            result.edges.emplace_back(value(framePosition(x), node.data), inter(static_cast<int>(k)));
        }
        for (int x : node.write_frames) {
            result.edges.emplace_back(inter(static_cast<int>(k)), value(framePosition(x), node.data));
        }
    }
    return result;
}

// Checks that levels run every active rig node and every inter-frame node with reads exactly
// once, after everything it reads.
void expectOrderRespectsEdges(const Graph& g, const std::vector<Level>& levels, int seed) {
    using Time = std::tuple<int, int, int>;  // level, 0 for rig nodes or 1 + group, position
    std::map<std::pair<int, int>, Time> rigTime;
    std::map<int, Time> interTime;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const auto& level = levels[static_cast<std::size_t>(i)];
        ASSERT_EQ(level.rig_nodes.size(), static_cast<std::size_t>(g.frames)) << seed;
        const bool last = i + 1 == static_cast<int>(levels.size());
        if (last) {
            EXPECT_EQ(level.inter_frame_waves, (Lists{{}})) << seed;
        } else {
            ASSERT_FALSE(level.inter_frame_waves.empty()) << seed;
            for (const auto& group : level.inter_frame_waves) EXPECT_FALSE(group.empty()) << seed;
        }
        for (int f = 0; f < g.frames; ++f) {
            const auto& list = level.rig_nodes[static_cast<std::size_t>(f)];
            for (int j = 0; j < static_cast<int>(list.size()); ++j) {
                EXPECT_TRUE(rigTime.emplace(std::pair(f, list[static_cast<std::size_t>(j)]), Time(i, 0, j)).second)
                    << seed;
            }
        }
        for (int group = 0; group < static_cast<int>(level.inter_frame_waves.size()); ++group) {
            for (int k : level.inter_frame_waves[static_cast<std::size_t>(group)]) {
                EXPECT_TRUE(interTime.emplace(k, Time(i, 1 + group, 0)).second) << seed;
            }
        }
    }
    // Who produces each value, and when.
    std::map<std::pair<int, int>, std::optional<Time>> producedAt;
    const auto roots = g.roots();
    for (int f = 0; f < g.frames; ++f) {
        for (int d : roots[static_cast<std::size_t>(f)]) producedAt[{f, d}] = std::nullopt;
    }
    for (const auto& [key, time] : rigTime) {
        for (int d : g.rigOutputs[static_cast<std::size_t>(key.second)]) producedAt[{key.first, d}] = time;
    }
    for (const auto& [k, time] : interTime) {
        const auto& node = g.inter[static_cast<std::size_t>(k)];
        for (int x : node.write_frames) producedAt[{framePosition(x), node.data}] = time;
    }
    const int rigs = static_cast<int>(g.rigInputs.size());
    for (int f = 0; f < g.frames; ++f) {
        for (int r = 0; r < rigs; ++r) {
            if (!g.isActive(f, r)) continue;
            ASSERT_TRUE(rigTime.count({f, r})) << seed;
            const Time at = rigTime.at({f, r});
            for (int d : g.rigInputs[static_cast<std::size_t>(r)]) {
                const auto& producer = producedAt.at({f, d});
                if (!producer) continue;
                // Same frame and level: earlier in the list; an inter-frame node: an earlier level.
                if (std::get<1>(*producer) == 0) {
                    EXPECT_LT(*producer, at) << seed;
                } else {
                    EXPECT_LT(std::get<0>(*producer), std::get<0>(at)) << seed;
                }
            }
        }
    }
    for (std::size_t k = 0; k < g.inter.size(); ++k) {
        const auto& node = g.inter[k];
        ASSERT_TRUE(interTime.count(static_cast<int>(k))) << seed;
        const Time at = interTime.at(static_cast<int>(k));
        for (int x : node.read_frames) {
            const auto& producer = producedAt.at({framePosition(x), node.data});
            if (!producer) continue;
            if (std::get<1>(*producer) == 0) {
                EXPECT_LE(std::get<0>(*producer), std::get<0>(at)) << seed;
            } else {
                EXPECT_LT(std::pair(std::get<0>(*producer), std::get<1>(*producer)),
                          std::pair(std::get<0>(at), std::get<1>(at)))
                    << seed;
            }
        }
    }
}

// Every step of a reported cycle is an edge of the frame graph, and it closes.
void expectCycleIsReal(const Graph& g, const not_a_dag::Cycle& cycle, int seed) {
    ASSERT_GE(cycle.size(), 3u) << seed;
    ASSERT_EQ(cycle.size() % 2, 1u) << seed;
    EXPECT_EQ(cycle.front(), cycle.back()) << seed;
    for (std::size_t i = 0; i + 2 < cycle.size(); i += 2) {
        const auto* from = std::get_if<not_a_dag::Data_node>(&cycle[i].second);
        const auto* to = std::get_if<not_a_dag::Data_node>(&cycle[i + 2].second);
        ASSERT_TRUE(from && to) << seed;
        const int f = cycle[i].first;
        EXPECT_EQ(cycle[i + 1].first, f) << seed;
        if (const auto* rig = std::get_if<not_a_dag::Rig_edge>(&cycle[i + 1].second)) {
            const auto& inputs = g.rigInputs[static_cast<std::size_t>(rig->rig_node)];
            const auto& outputs = g.rigOutputs[static_cast<std::size_t>(rig->rig_node)];
            EXPECT_TRUE(g.isActive(f, rig->rig_node)) << seed;
            EXPECT_NE(std::find(inputs.begin(), inputs.end(), from->data), inputs.end()) << seed;
            EXPECT_NE(std::find(outputs.begin(), outputs.end(), to->data), outputs.end()) << seed;
            EXPECT_EQ(cycle[i + 2].first, f) << seed;
        } else {
            const auto& edge = std::get<not_a_dag::Inter_edge>(cycle[i + 1].second);
            const auto& node = g.inter[static_cast<std::size_t>(edge.inter_frame_node)];
            EXPECT_EQ(node.data, from->data) << seed;
            EXPECT_EQ(node.data, to->data) << seed;
            EXPECT_NE(std::find(node.read_frames.begin(), node.read_frames.end(), kFirstFrame + f),
                      node.read_frames.end())
                << seed;
            EXPECT_NE(std::find(node.write_frames.begin(), node.write_frames.end(), kFirstFrame + cycle[i + 2].first),
                      node.write_frames.end())
                << seed;
            EXPECT_EQ(edge.first_frame, *std::min_element(node.read_frames.begin(), node.read_frames.end())) << seed;
            EXPECT_EQ(edge.last_frame, *std::max_element(node.read_frames.begin(), node.read_frames.end())) << seed;
        }
    }
}

TEST(InterGraphSortTest, RandomGraphsFailExactlyWhenNetworkxFindsACycle) {
    constexpr int kGraphs = 400;
    std::vector<Graph> graphs;
    std::vector<double> input{kGraphs};
    for (int seed = 0; seed < kGraphs; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        graphs.push_back(randomGraph(random));
        const auto fg = frameGraph(graphs.back());
        input.push_back(fg.vertices);
        input.push_back(static_cast<double>(fg.edges.size()));
        for (const auto& [a, b] : fg.edges) {
            input.push_back(a);
            input.push_back(b);
        }
    }
    const std::string script =
        "import sys, networkx as nx\n"
        "v=[int(float(x)) for x in open(sys.argv[1]).read().split()]\n"
        "i=1\n"
        "for _ in range(v[0]):\n"
        "  n,m=v[i],v[i+1]; i+=2\n"
        "  g=nx.DiGraph(); g.add_nodes_from(range(n))\n"
        "  for _ in range(m): g.add_edge(v[i],v[i+1]); i+=2\n"
        "  print(0 if nx.is_directed_acyclic_graph(g) else 1)\n";
    const auto cyclic = vk_test::runPython(script, input);
    ASSERT_EQ(cyclic.size(), static_cast<std::size_t>(kGraphs));
    int failures = 0, reported = 0;
    for (int seed = 0; seed < kGraphs; ++seed) {
        const Graph& g = graphs[static_cast<std::size_t>(seed)];
        try {
            const auto levels = g.sort(true);
            EXPECT_EQ(cyclic[static_cast<std::size_t>(seed)], 0.0) << seed;
            expectOrderRespectsEdges(g, levels, seed);
        } catch (const not_a_dag& e) {
            ++failures;
            EXPECT_EQ(cyclic[static_cast<std::size_t>(seed)], 1.0) << seed;
            if (!e.cycle.empty()) {
                ++reported;
                expectCycleIsReal(g, e.cycle, seed);
            }
            EXPECT_THROW(g.sort(false), not_a_dag) << seed;
        }
    }
    // The sample holds both kinds, and most cycles are found.
    EXPECT_GT(failures, kGraphs / 10);
    EXPECT_LT(failures, kGraphs * 9 / 10);
    EXPECT_GT(reported, failures / 2);
}

}  // namespace
