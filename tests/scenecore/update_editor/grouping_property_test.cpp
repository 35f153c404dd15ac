#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "../descriptions/python_check.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"
#include "editor_world.h"
#include "graph_text.h"

namespace update_editor_test {
namespace {

// The leaf edges of each graph of the input ("graph source destination" lines): from every
// node that is not a pin, the non-pins reached by paths whose inner nodes are all pins.
constexpr const char* kLeafEdges = R"(
import sys
import collections
import networkx as nx

graphs = collections.defaultdict(nx.DiGraph)
for line in open(sys.argv[1]):
    name, a, b = line.split()
    graphs[name].add_edge(a, b)
for name, graph in sorted(graphs.items()):
    pins = graph.subgraph(n for n in graph.nodes if n.startswith('p'))
    for u in graph.nodes:
        if u.startswith('p'):
            continue
        reached = set()
        for w in graph.successors(u):
            if w.startswith('p'):
                reached |= {v for s in nx.descendants(pins, w) | {w} for v in graph.successors(s)}
            else:
                reached.add(w)
        for v in sorted(reached):
            if not v.startswith('p'):
                print(name, u, v)
)";

template <class T>
std::string elementText(const T& element) {
    if constexpr (requires { element.guid(); }) {
        return to_string(element);
    } else {
        return typeid(T).name();
    }
}

std::string argumentText(const domain::setting_node::Setting_argument& argument) {
    return std::visit(
        [](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, std::vector<domain::setting_node::Setting_argument_element>>) {
                std::string text = "[";
                for (const auto& e : a) text += std::visit([](const auto& x) { return elementText(x); }, e) + " ";
                return text + "]";
            } else {
                return elementText(a);
            }
        },
        argument);
}

// What the conversion binds, keyed by function, setting function and setting.
std::set<std::string> bindings(const model::Topology& topology) {
    std::set<std::string> result;
    const auto descriptions = hu::convert(topology);
    for (const auto& d : descriptions.get<domain::index::Sequence>()) {
        const std::string object = to_string(d.object_id);
        for (const auto& edge : d.hypergraph_edges) {
            for (const auto* tree : {&edge.input, &edge.output}) {
                domain::scene::rig_node::DFS_visit(*tree, [&](const std::string& path, const auto& leaf) {
                    result.insert(fmt::format("{} {}:{}{} = {}", object, to_string(edge.hyperedge_id), path,
                                              tree == &edge.input ? "<" : ">", to_string(leaf.id)));
                });
            }
        }
        for (const auto& edge : d.setting_edges) {
            std::string text = fmt::format("{} {}:", object, to_string(edge.id));
            for (const auto& argument : edge.arguments) text += " " + argumentText(argument);
            for (const auto& output : edge.outputs) text += " " + to_string(output);
            result.insert(text);
        }
        for (const auto& leaf : d.setting_leaves) {
            std::set<std::string> edges;
            for (const auto& id : leaf.hyper_edges) edges.insert(to_string(id));
            std::string text = fmt::format("{} leaf {}:", object, to_string(leaf.setting));
            for (const auto& id : edges) text += " " + id;
            result.insert(text);
        }
    }
    return result;
}

// Random nested groups of a convertible rig: every function input is fed by one data or one
// constant (directly, through pins down the groups, or through a pin straight across a child
// group), every output feeds at most one data, activities read settings, constant settings or
// setting functions, and setting functions read external properties.
struct RandomRig : EditorModel {
    explicit RandomRig(unsigned seed) : random(seed) {}

    struct Level {
        std::shared_ptr<UpdateGroup> group;
        std::vector<hu::AttributeId> datas, settings;
        std::vector<std::shared_ptr<UpdateGroup>> children;
    };

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    void build() {
        rig->constantDatas()->addData("k0", 1.0f);
        rig->constantDatas()->addData("k1", 2.0f);
        rig->constantSettings()->addSetting("on", true);
        constants = {std::get<hu::ConstantDataAttributeId>(rig->constantDatas()->output("k0")->id()).attribute_id,
                     std::get<hu::ConstantDataAttributeId>(rig->constantDatas()->output("k1")->id()).attribute_id};
        on = std::get<hu::ConstantSettingAttributeId>(rig->constantSettings()->output("on")->id()).attribute_id;
        levels.push_back({rig, {}, {}, {}});
        parents.push_back(-1);
        for (int i = 0, n = 3 + below(6); i < n; ++i) {
            const int parent = below(static_cast<int>(levels.size()));
            auto group =
                std::dynamic_pointer_cast<UpdateGroup>(levels[parent].group->createGroup(fmt::format("g{}", i)));
            levels[parent].children.push_back(group);
            levels.push_back({group, {}, {}, {}});
            parents.push_back(parent);
        }
        for (auto& level : levels) {
            for (int d = 0; d < 2; ++d) {
                level.datas.push_back(
                    level.group->createRegularData("d", static_cast<float>(d), Data::Mode::Animation)->output()->id());
            }
            level.settings.push_back(
                level.group->createSettingData("s", true, Setting::Mode::Static)->output()->id());
        }
        for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
            auto& level = levels[l];
            auto not_ = level.group->createSettingFunction("not", "Not");
            if (chance(50)) {
                const auto property = static_cast<hu::ExternalProperty>(below(8));
                editor->addConnection(
                    {hu::ExternalPropertyAttributeId{external(level.group), property}, not_->input("in")->id()});
            } else {
                editor->addConnection({level.settings[0], not_->input("in")->id()});
            }
            for (int f = 0, n = 1 + below(4); f < n; ++f) {
                auto fn = level.group->createRegularFunction("f", "CopyFloat");
                feed(l, fn->input("in")->id());
                if (chance(80)) drain(l, fn->output("result")->id());
                const int activity = below(4);
                if (activity == 1) {
                    editor->addConnection({not_->output("out")->id(), fn->activity()->id()});
                } else if (activity == 2) {
                    editor->addConnection(
                        {hu::ConstantSettingAttributeId{constantSettings(level.group), on}, fn->activity()->id()});
                } else if (activity == 3) {
                    editor->addConnection({throughPins(l, ancestorSetting(l)), fn->activity()->id()});
                }
            }
        }
    }

    static hu::ExternalPropertiesId external(const std::shared_ptr<UpdateGroup>& g) { return {g->groupId().guid()}; }
    static hu::ConstantSettingsId constantSettings(const std::shared_ptr<UpdateGroup>& g) {
        return {g->groupId().guid()};
    }

    // A level on the path from the top to l, and the source of its choice routed down to l.
    std::pair<int, hu::AttributeId> ancestorSetting(int l) {
        int at = l;
        while (parents[at] >= 0 && chance(50)) at = parents[at];
        return {at, levels[at].settings[0]};
    }

    // Routes source, a source of level from, down the groups to level to; the source as level
    // to sees it.
    hu::AttributeId throughPins(int to, std::pair<int, hu::AttributeId> from) {
        std::vector<int> path;
        for (int at = to; at != from.first; at = parents[at]) path.push_back(at);
        hu::AttributeId source = from.second;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            auto pin = levels[*it].group->addInput("p");
            editor->addConnection({source, pin->id()});
            source = pin->id();
        }
        return source;
    }

    void feed(int l, const hu::AttributeId& input) {
        auto& level = levels[l];
        const int kind = below(4);
        if (kind == 0) {
            editor->addConnection(
                {hu::ConstantDataAttributeId{hu::ConstantDatasId{level.group->groupId().guid()}, constants[below(2)]},
                 input});
        } else if (kind == 1 && !level.children.empty()) {
            // Straight across a child group: in through one pin, out through another.
            auto child = level.children[below(static_cast<int>(level.children.size()))];
            auto in = child->addInput("across");
            auto out = child->addOutput("across");
            editor->addConnection({level.datas[below(2)], in->id()});
            editor->addConnection({in->id(), out->id()});
            editor->addConnection({out->id(), input});
        } else {
            int at = l;
            while (parents[at] >= 0 && chance(40)) at = parents[at];
            editor->addConnection({throughPins(l, {at, levels[at].datas[below(2)]}), input});
        }
    }

    // Connects output to a new data of level l or of one of its ancestors, through new output
    // pins, one per group crossed.
    void drain(int l, const hu::AttributeId& output) {
        hu::AttributeId source = output;
        int at = l;
        while (parents[at] >= 0 && chance(40)) {
            auto pin = levels[at].group->addOutput("q");
            editor->addConnection({source, pin->id()});
            source = pin->id();
            at = parents[at];
        }
        auto sink = levels[at].group->createRegularData("sink", 0.0f, Data::Mode::Animation);
        editor->addConnection({source, sink->input()->id()});
    }

    // A random set of siblings of one group, now and then with its fictive nodes.
    std::pair<std::shared_ptr<UpdateGroup>, Group::Nodes> selection() {
        auto group = levels[below(static_cast<int>(levels.size()))].group;
        Group::Nodes nodes;
        for (const auto& node : group->nodes()) {
            if (node->isFictive() ? chance(20) : chance(50)) nodes.insert(node);
        }
        return {group, nodes};
    }

    std::mt19937 random;
    std::vector<Level> levels;
    std::vector<int> parents;
    std::vector<hu::DataId> constants;
    hu::SettingId on;
};

// The level an end of a connection lives on: a pin's group side is on the group's parent's
// level, its inside on the group's; a fictive node's on its group's.
hu::GroupId levelOf(const hu::HierarchyUpdate& graph, const hu::AttributeId& id, bool asSource) {
    if (const auto* pin = std::get_if<hu::GroupAttributeId>(&id)) {
        const bool isInput = graph.groupById(pin->group_id).inputs.get<domain::index::byId>().count(pin->attribute_id);
        const bool inside = isInput == asSource;
        return inside ? pin->group_id : graph.parentGroupId(pin->group_id);
    }
    const auto node = hu::toNodeId(id);
    if (std::holds_alternative<hu::ExternalPropertiesId>(node) || std::holds_alternative<hu::ConstantDatasId>(node) ||
        std::holds_alternative<hu::ConstantSettingsId>(node)) {
        return hu::GroupId(hu::toGuid(node));
    }
    return graph.parentGroupId(node);
}

TEST(RandomGrouping, GroupingThenUngroupingKeepsWhatTheGraphComputesAndRestoresIt) {
    const unsigned seeds = 24;
    std::ostringstream exported;
    std::map<std::string, std::set<std::string>> ours;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        RandomRig world(seed);
        auto& editor = world.editor;
        auto& topology = world.topology;
        world.build();
        const auto [parent, chosen] = world.selection();
        const auto shape = GraphShape::of(editor->update());
        const auto bound = bindings(topology);
        ASSERT_FALSE(bound.empty());
        const auto exportGraph = [&](const std::string& name) {
            for (const auto& c : editor->update().connections.get<domain::index::Sequence>()) {
                exported << name << ' ' << valueKey(c.source) << ' ' << valueKey(c.destination) << '\n';
            }
            // Our own walk over the same graph, from every source that is not a pin.
            auto& edges = ours[name];
            const AttributeFactory factory({}, editor.get());
            for (const auto& c : editor->update().connections.get<domain::index::Sequence>()) {
                if (std::holds_alternative<hu::GroupAttributeId>(c.source)) continue;
                for (const auto& leaf : factory.create(c.source, Direction::Out)->connectedLeaves(false)) {
                    edges.insert(name + " " + valueKey(c.source) + " " + valueKey(leaf->id()));
                }
            }
        };
        exportGraph(fmt::format("s{:02}a", seed));

        auto made = parent->group(chosen, "grouped");
        for (const auto& node : chosen) {
            const bool moves = !node->isFictive();
            EXPECT_EQ(node->parentGroup()->id(), moves ? made->id() : parent->id()) << node->name();
        }
        // Every connection joins two ends of one level, and fictive sources are the group's
        // that holds what they feed.
        const auto& graph = editor->update();
        for (const auto& c : graph.connections.get<domain::index::Sequence>()) {
            EXPECT_EQ(levelOf(graph, c.source, true), levelOf(graph, c.destination, false))
                << exactKey(c.source) << " > " << exactKey(c.destination);
        }
        EXPECT_EQ(bindings(topology), bound);
        exportGraph(fmt::format("s{:02}b", seed));

        editor->ungroup(made);
        EXPECT_EQ(GraphShape::of(editor->update()), shape);
        EXPECT_EQ(bindings(topology), bound);
    }
    std::map<std::string, std::set<std::string>> theirs;
    for (const auto& line : vk_test::runPython(kLeafEdges, exported.str())) {
        theirs[line.substr(0, line.find(' '))].insert(line);
    }
    ASSERT_EQ(theirs.size(), 2 * seeds);
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        const auto before = fmt::format("s{:02}a", seed), after = fmt::format("s{:02}b", seed);
        EXPECT_EQ(ours[before], theirs[before]);
        EXPECT_EQ(ours[after], theirs[after]);
        // The same leaf edges before and after grouping.
        std::set<std::string> a, b;
        for (const auto& line : theirs[before]) a.insert(line.substr(line.find(' ')));
        for (const auto& line : theirs[after]) b.insert(line.substr(line.find(' ')));
        EXPECT_EQ(a, b) << "seed " << seed;
    }
}

}  // namespace
}  // namespace update_editor_test
