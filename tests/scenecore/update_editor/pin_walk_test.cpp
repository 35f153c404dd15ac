#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../descriptions/python_check.h"
#include "editor_world.h"

namespace update_editor_test {
namespace {

// Reachability through pins, computed by networkx over the same connections: from a start, the
// nodes reached by paths whose inner nodes are all pins, keeping those that are not pins.
constexpr const char* kScript = R"(
import sys
import networkx as nx

graph = nx.DiGraph()
starts = []
for line in open(sys.argv[1]):
    kind, a, b = line.split()
    if kind == 'E':
        graph.add_edge(a, b)
    else:
        starts.append((kind, a))
for kind, start in starts:
    g = graph if kind == 'O' else graph.reverse(copy=True)
    walk = nx.DiGraph()
    walk.add_nodes_from(g.nodes)
    walk.add_edges_from((u, v) for u, v in g.edges if u == start or u.startswith('p'))
    reached = nx.descendants(walk, start) if start in walk else set()
    print(kind + start + ' ' + ','.join(sorted(n for n in reached if not n.startswith('p'))))
)";

std::string key(const hu::AttributeId& id) {
    if (const auto* pin = std::get_if<hu::GroupAttributeId>(&id)) return "p" + to_string(pin->attribute_id);
    const auto& port = std::get<hu::RegularFunctionAttributeId>(id);
    return "f" + to_string(port.function_id.guid()) + ":" + port.attribute_id;
}

// Random nested groups with pins and functions, joined at random inside each group.
struct RandomPins : EditorWorld {
    struct Level {
        std::shared_ptr<UpdateGroup> group;
        std::vector<std::shared_ptr<NodeAttribute>> sources, destinations;
    };

    void build(std::mt19937& random) {
        std::vector<Level> levels;
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<std::shared_ptr<UpdateGroup>> groups{rig};
        for (int i = 0; i < 6; ++i) {
            auto parent = groups[below(static_cast<int>(groups.size()))];
            groups.push_back(std::dynamic_pointer_cast<UpdateGroup>(parent->createGroup("g" + std::to_string(i))));
        }
        std::map<hu::GroupId, Level> byGroup;
        for (const auto& group : groups) byGroup[group->groupId()].group = group;
        for (std::size_t i = 1; i < groups.size(); ++i) {
            auto& group = groups[i];
            auto& inside = byGroup[group->groupId()];
            auto& outside = byGroup[group->parentGroup()->groupId()];
            for (int p = 0; p < 2; ++p) {
                auto in = group->addInput("in");
                auto out = group->addOutput("out");
                outside.destinations.push_back(in);
                outside.sources.push_back(out);
                inside.sources.push_back(in->otherSide());
                inside.destinations.push_back(out->otherSide());
            }
        }
        for (const auto& group : groups) {
            auto& level = byGroup[group->groupId()];
            for (int n = 0; n < 2; ++n) {
                auto f = group->createRegularFunction("f", "CopyFloat");
                functions.push_back(f);
                level.sources.push_back(f->output("result"));
                level.destinations.push_back(f->input("in"));
            }
        }
        for (auto& [id, level] : byGroup) {
            for (int c = 0; c < 8; ++c) {
                const auto& source = level.sources[below(static_cast<int>(level.sources.size()))];
                const auto& destination = level.destinations[below(static_cast<int>(level.destinations.size()))];
                editor->addConnection({source->id(), destination->id()});
            }
        }
    }

    std::vector<std::shared_ptr<RegularFunction>> functions;
};

TEST_F(RandomPins, LeafWalksReachWhatNetworkxReachesThroughPins) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        functions.clear();
        build(random);
        std::ostringstream input;
        for (const auto& c : editor->update().connections.get<domain::index::Sequence>()) {
            input << "E " << key(c.source) << ' ' << key(c.destination) << '\n';
        }
        std::map<std::string, std::string> ours;
        for (const auto& f : functions) {
            for (const auto& [kind, start] : {std::pair{'O', f->output("result")}, std::pair{'I', f->input("in")}}) {
                input << kind << ' ' << key(start->id()) << " -\n";
                std::set<std::string> leaves;
                for (const auto& leaf : start->connectedLeaves(false)) leaves.insert(key(leaf->id()));
                std::string joined;
                for (const auto& leaf : leaves) joined += (joined.empty() ? "" : ",") + leaf;
                ours[kind + key(start->id())] = joined;
                // The first-only walk finds one of them, or none.
                const auto first = start->connectedLeaves(true);
                ASSERT_LE(first.size(), 1u);
                if (!first.empty()) {
                    EXPECT_TRUE(leaves.contains(key(first[0]->id())));
                }
                EXPECT_EQ(first.empty(), leaves.empty());
            }
        }
        const auto lines = vk_test::runPython(kScript, input.str());
        ASSERT_EQ(lines.size(), ours.size()) << "seed " << seed;
        for (const auto& line : lines) {
            const auto blank = line.find(' ');
            EXPECT_EQ(ours.at(line.substr(0, blank)), line.substr(blank + 1)) << "seed " << seed << " " << line;
        }
    }
}

}  // namespace
}  // namespace update_editor_test
